#pragma once

#include <stdexcept>
#include <string>

namespace kit {

// A call that the class it reaches does not implement (a subclass must).
class NotImplementedError : public std::logic_error {
public:
    explicit NotImplementedError(const std::string& message);
};

} // namespace kit
