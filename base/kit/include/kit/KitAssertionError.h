#pragma once

#include <stdexcept>
#include <string>

namespace kit {

// A broken assumption inside a library built on the kit.
class KitAssertionError : public std::logic_error {
public:
    explicit KitAssertionError(const std::string& text);
};

} // namespace kit
