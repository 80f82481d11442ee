#pragma once

#include <exception>
#include <string>

namespace vell::sfx {

// A user's audio file that cannot be played, with the priority the user interface
// shows it at: "warning" or "error".
class CustomAudioException : public std::exception {
public:
    CustomAudioException(const std::string& priority, const std::string& message)
        : priority_(priority), message_(message)
    {
    }

    std::string Priority() const { return priority_; }
    std::string Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string priority_;
    std::string message_;
};

} // namespace vell::sfx
