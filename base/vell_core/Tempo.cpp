/*
 * Writes a tempo with at most two decimals and no trailing zeros: 120.00 becomes 120 and 92.50
 * becomes 92.5.
 */
#include "vell_core/Tempo.h"

#include <cstdio>

namespace TL {

std::string Tempo::as_string() const
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", bpm_);
    std::string text = buffer;
    const size_t dot = text.find('.');
    // Without a dot, as under a locale with a decimal comma, the text stays as printed.
    if (dot != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

} // namespace TL
