#pragma once

#include <stdexcept>
#include <string>

namespace vell_ext {

// No marker after a tick: "no markers" or "no next marker found".
class NoNextMarker : public std::runtime_error {
public:
    explicit NoNextMarker(const std::string& message) : std::runtime_error(message) {}
};

} // namespace vell_ext
