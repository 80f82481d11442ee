#include "pcm/AlsaLog.h"

#include "kit/CoutBuffer.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace pcm {
namespace {

void LogAlsaMessage(const char* file, int line, const char* function, int error, const char* fmt, ...)
{
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    kit::CoutBuffer out;
    out << "alsa-lib " << (file ? file : "?") << ":" << line << " " << (function ? function : "?") << ": " << text;
    if (error != 0)
        out << ": " << snd_strerror(error);
    out << kit::endl;
}

}  // namespace

void InstallAlsaLogHandler()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(&LogAlsaMessage); });
}

}  // namespace pcm
