/*
 * Formats printf-style arguments into a string of exactly the needed length by running vsnprintf
 * twice, first to measure and then to write.
 */
#include "kit/Format.h"

#include <cstdarg>
#include <cstdio>
#include <stdexcept>

namespace kit {

std::string format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list measure;
    // Measuring uses up its argument list, so it works on a copy.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    if (length < 0) {
        va_end(args);
        throw std::runtime_error(std::string("Cannot format \"") + fmt + "\"");
    }
    std::string text(static_cast<size_t>(length), '\0');
    // The extra byte is the terminating zero that std::string keeps after its text.
    std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    va_end(args);
    return text;
}

} // namespace kit
