/*
 * Finds the click values that fit the meter at a tick, prints a timeline and compares two of them.
 * The click lookup is a binary search, so it needs the meters in tick order. The printout takes
 * one sequence after another, so its lines are grouped by kind and not merged by tick.
 */
#include "vell_core/Timeline.h"

#include <algorithm>
#include <tuple>

namespace TL {
namespace {

template <typename T>
void WriteElements(std::ostream& out, const std::string& indent, const TimelineSequence<T>& elements)
{
    for (const T& element : elements)
        out << indent << element.code() << " " << element.tick() << " " << element.as_string() << "\n";
}

} // namespace

std::vector<int> Timeline::GetAllowedClickValuesAtTickIndex(uint32_t tick) const
{
    // Without a meter there is no bar to divide, and front() below needs at least one.
    if (meters_.empty())
        return {};
    // The last meter at or before the tick; before the first one, the first.
    auto after = std::upper_bound(meters_.begin(), meters_.end(), tick,
                                  [](uint32_t t, const Meter& meter) { return t < meter.tick(); });
    // With meters at ticks 0 and 1920, tick 1919 takes the first and tick 1920 the second.
    const Meter& meter = after == meters_.begin() ? meters_.front() : *(after - 1);
    // The bar holds numerator × 32 / denominator 32nd notes; v divides it when
    // numerator × 32 is a multiple of v × denominator.
    const unsigned barTimesDenominator = meter.numerator() * 32u;
    std::vector<int> allowed;
    // In 4/4 the product is 128, which leaves 2, 4, 8, 16 and 32; in 6/8 it is 192, which leaves
    // 2, 3, 4, 6, 8, 12 and 24.
    for (int value : {2, 3, 4, 6, 8, 12, 16, 24, 32}) {
        if (barTimesDenominator % (value * meter.denominator()) == 0)
            allowed.push_back(value);
    }
    return allowed;
}

void Timeline::WriteStringDetailed(std::ostream& out, int indent) const
{
    // A negative indent counts as zero; cast to size_t unclamped, it would ask for an enormous
    // string.
    const std::string outer(static_cast<size_t>(std::max(indent, 0)), ' ');
    const std::string inner = outer + "  ";
    out << outer << "Timeline \"" << title_ << "\": ticks " << start_ << " to " << end_ << ", audio " << audioStart_
        << " to " << audioEnd_ << "\n";
    WriteElements(out, inner, tempos_);
    WriteElements(out, inner, meters_);
    WriteElements(out, inner, keys_);
    WriteElements(out, inner, barsBeats_);
    WriteElements(out, inner, pageNums_);
}

bool operator==(const Timeline& a, const Timeline& b)
{
    // The plain bounds come first, so timelines that differ there are told apart before any
    // sequence is walked.
    return std::tie(a.start_, a.end_, a.audioStart_, a.audioEnd_, a.title_, a.tempos_, a.barsBeats_, a.keys_,
                    a.meters_, a.pageNums_) ==
        std::tie(b.start_, b.end_, b.audioStart_, b.audioEnd_, b.title_, b.tempos_, b.barsBeats_, b.keys_, b.meters_,
                 b.pageNums_);
}

} // namespace TL
