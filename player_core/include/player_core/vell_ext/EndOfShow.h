#pragma once

#include <stdexcept>
#include <string>

namespace vell_ext {

// No song after the given one: "no next song".
class EndOfShow : public std::out_of_range {
public:
    explicit EndOfShow(const std::string& message) : std::out_of_range(message) {}
};

} // namespace vell_ext
