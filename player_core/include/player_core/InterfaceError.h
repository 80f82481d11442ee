#pragma once

#include <stdexcept>
#include <string>

// The errors of the player facade.
class InterfaceError : public std::runtime_error {
public:
    explicit InterfaceError(const std::string& message) : std::runtime_error(message) {}
};
