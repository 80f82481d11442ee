#pragma once

#include <string>

namespace vell::networking::testing {

// Redirects the process's standard output and standard error (the file descriptors, so
// C, C++ and Qt output alike) into temporary files while it lives. On destruction the
// streams are restored and what was captured is written to them, so it still shows in
// the test's log.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::string Out() const; // standard output so far
    std::string Err() const; // standard error so far

private:
    struct Stream {
        int fd = -1;    // 1 or 2
        int saved = -1; // the original, to restore
        int file = -1;  // the temporary file now behind fd
    };
    static void Redirect_(Stream& stream, int fd);
    static void Restore_(Stream& stream);
    static std::string Read_(const Stream& stream);

    Stream out_;
    Stream err_;
};

} // namespace vell::networking::testing
