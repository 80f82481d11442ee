#pragma once

#include <exception>
#include <string>
#include <utility>

namespace vell {

// A file of the asset catalogue that cannot be read or is not what it must be.
class BadFileException : public std::exception {
public:
    explicit BadFileException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

} // namespace vell
