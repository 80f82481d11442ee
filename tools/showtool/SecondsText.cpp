/*
 * Turns a nanosecond count into seconds text, so 1500000000 gives "1.500".
 */
#include "SecondsText.h"

#include <cstdio>

namespace showtool {

std::string SecondsText(int64_t nanoseconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(nanoseconds) / 1e9);
    return text;
}

} // namespace showtool
