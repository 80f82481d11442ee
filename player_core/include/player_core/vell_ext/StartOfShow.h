#pragma once

#include <stdexcept>
#include <string>

namespace vell_ext {

// No song before the given one: "no previous song".
class StartOfShow : public std::out_of_range {
public:
    explicit StartOfShow(const std::string& message) : std::out_of_range(message) {}
};

} // namespace vell_ext
