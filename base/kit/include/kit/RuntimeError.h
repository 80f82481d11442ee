#pragma once

#include <stdexcept>
#include <string>

namespace kit {

// The base of the failures that libraries built on the kit report at run time.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(const std::string& message);
};

} // namespace kit
