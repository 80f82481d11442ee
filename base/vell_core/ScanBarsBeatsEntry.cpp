#include "ScanBarsBeatsEntry.h"

namespace vell_core_detail {
namespace {

constexpr int kMostDigits = 10;

// A whole number of the plain form at p; null otherwise.
inline const char* ScanWhole(const char* p, const char* end, int64_t& value)
{
    if (p == end || *p < '0' || *p > '9')
        return nullptr;
    const char* first = p;
    value = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        if (p - first == kMostDigits)
            return nullptr;
        value = value * 10 + (*p - '0');
    }
    // A leading zero (invalid JSON), or a fraction or exponent to come.
    if ((*first == '0' && p - first > 1) || p == end || *p == '.' || *p == 'e' || *p == 'E')
        return nullptr;
    return p;
}

// A string of printable ASCII without escapes at p ('"'), its text in text; the end
// of it, or null.
inline const char* ScanString(const char* p, const char* end, std::string_view& text)
{
    if (p == end || *p != '"')
        return nullptr;
    const char* first = ++p;
    for (; p != end && *p != '"'; ++p) {
        if (*p < 0x20 || *p > 0x7E || *p == '\\')
            return nullptr;
    }
    if (p == end)
        return nullptr;
    text = std::string_view(first, static_cast<size_t>(p - first));
    return p + 1;
}

} // namespace

const char* ScanBarsBeatsEntry(const char* text, const char* end, ScannedBarsBeatsEntry& entry)
{
    if (text == end || *text != '{')
        return nullptr;
    bool tick = false, bar = false, beat = false;
    const char* p = text + 1;
    for (;;) {
        std::string_view key;
        p = ScanString(SkipJsonSpace(p, end), end, key);
        if (p == nullptr)
            return nullptr;
        p = SkipJsonSpace(p, end);
        if (p == end || *p != ':')
            return nullptr;
        p = SkipJsonSpace(p + 1, end);
        if (key == "tick" && !tick) {
            tick = true;
            p = ScanWhole(p, end, entry.tick);
        } else if (key == "beat" && !beat) {
            beat = true;
            p = ScanWhole(p, end, entry.beat);
        } else if (key == "bar" && !bar) {
            bar = true;
            p = ScanString(p, end, entry.bar);
        } else {
            return nullptr;
        }
        p = p == nullptr ? nullptr : SkipJsonSpace(p, end);
        if (p == nullptr || p == end)
            return nullptr;
        if (*p == '}')
            return tick && bar && beat ? p + 1 : nullptr;
        if (*p != ',')
            return nullptr;
        ++p;
    }
}

} // namespace vell_core_detail
