#include "DemoSong.h"

#include <algorithm>

namespace demo_show {
namespace {

// The value of the last mark at or before the bar, marks being in bar order.
template <typename Mark, typename Value>
Value InForce(const std::vector<Mark>& marks, int bar, Value Mark::*value, Value before)
{
    for (const Mark& mark : marks) {
        if (mark.bar <= bar)
            before = mark.*value;
    }
    return before;
}

} // namespace

int DemoSong::SharpsAt(int bar) const
{
    return InForce(keys, bar, &Key::sharps, 0);
}

Groove DemoSong::GrooveAt(int bar) const
{
    return InForce(passages, bar, &Passage::groove, Groove::Drive);
}

bool DemoSong::StartsSection(int bar) const
{
    auto at = [bar](const auto& mark) { return mark.bar == bar; };
    return std::any_of(sections.begin(), sections.end(), at) || std::any_of(passages.begin(), passages.end(), at) ||
        std::any_of(keys.begin(), keys.end(), at) || std::any_of(meters.begin(), meters.end(), at);
}

} // namespace demo_show
