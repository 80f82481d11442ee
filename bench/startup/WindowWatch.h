#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

typedef struct _XDisplay Display;

namespace bench {

// Watches the X screen for a program's window: made before the program starts, it sees
// every top-level window mapped from then on, and the first frame each one shows: the
// first change of its pixels (the X damage extension) after which it holds more than one
// colour. The server's own fill of a freshly mapped window is one colour and does not
// count. Needs DISPLAY.
class WindowWatch {
public:
    using Clock = std::chrono::steady_clock;

    WindowWatch();
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // When the first window whose title starts with title showed its first frame; nothing
    // once the timeout has passed.
    std::optional<Clock::time_point> FirstFrame(const std::string& title, Clock::duration timeout);

private:
    struct Seen {
        std::string title;
        std::optional<Clock::time_point> firstFrame;
    };

    void Handle_();
    std::string Title_(unsigned long window) const;
    bool ShowsMoreThanOneColour_(unsigned long window) const;

    Display* display_ = nullptr;
    int damageEventBase_ = 0;
    std::map<unsigned long, Seen> windows_;
};

} // namespace bench
