#include "pcm/AlsaLog.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <set>
#include <string>

namespace pcm {
namespace {

// Each distinct message once: a device that is missing is asked for again and
// again, and our own line already says what that means.
void LogAlsaMessage(const char* file, int line, const char* function, int error, const char* fmt, ...)
{
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    std::string message = std::string("alsa-lib ") + (file ? file : "?") + ":" + std::to_string(line) + " " +
                          (function ? function : "?") + ": " + text;
    if (error != 0)
        message += std::string(": ") + snd_strerror(error);
    static std::mutex mutex;
    static std::set<std::string> logged;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!logged.insert(message).second)
            return;
    }
    std::cerr << message + "\n" << std::flush;
}

}  // namespace

void InstallAlsaLogHandler()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(&LogAlsaMessage); });
}

}  // namespace pcm
