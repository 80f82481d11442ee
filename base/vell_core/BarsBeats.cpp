/*
 * Formats a position in the music as text, either as bar:beat or as a line with its tick.
 */
#include "vell_core/BarsBeats.h"

#include <cstdio>

namespace TL {

std::string BarsBeats::as_string() const
{
    return BarBeatText(bar_, beat_);
}

void BarsBeats::WriteString(std::ostream& out) const
{
    out << "tick " << tick_ << " bar " << bar_ << " beat " << beat_;
}

std::string BarBeatText(const std::string& bar, int beat)
{
    char beatText[16];
    std::snprintf(beatText, sizeof beatText, "%02d", beat);
    // Bars are padded to four characters but not cut: bar "12" with beat 3 gives "0012:03", while
    // "12345" stays whole.
    const std::string padding = bar.size() < 4 ? std::string(4 - bar.size(), '0') : std::string();
    return padding + bar + ":" + beatText;
}

} // namespace TL
