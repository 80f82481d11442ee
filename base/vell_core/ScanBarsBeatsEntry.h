#pragma once

#include <cstdint>
#include <string_view>

namespace vell_core_detail {

// A written bar-and-beat entry as its text gives it.
struct ScannedBarsBeatsEntry {
    int64_t tick = 0;
    std::string_view bar;
    int64_t beat = 0;
};

// JSON's white space from text on; end when it runs to end.
inline const char* SkipJsonSpace(const char* text, const char* end)
{
    while (text != end && (*text == ' ' || *text == '\n' || *text == '\r' || *text == '\t'))
        ++text;
    return text;
}

// Scans the entry object that starts at text ('{') in the plainest form its JSON text
// takes: the members "tick", "bar" and "beat" in any order, each once and nothing else,
// the numbers whole and of at most ten digits without sign, fraction or exponent, the
// bar's text printable ASCII without escapes, white space anywhere JSON allows it. Gives
// the end of the object, or null where the text is of any other form or runs to end
// first: RapidJSON's reader is left to read it.
const char* ScanBarsBeatsEntry(const char* text, const char* end, ScannedBarsBeatsEntry& entry);

} // namespace vell_core_detail
