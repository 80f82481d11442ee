#pragma once

#include <exception>
#include <string>

namespace vell::audio {

// A failure of the sound-effect players or of a shipped effect file.
class SfxException : public std::exception {
public:
    explicit SfxException(const char* message) : message_(message) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

} // namespace vell::audio
