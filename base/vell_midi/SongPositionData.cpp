/*
 * Tells what applies at a tick of a song: bar and beat, meter, key, tempo, page or marker, and
 * where the nearest measures start. The constructor gathers the sequences, and the lookups are
 * binary searches over them, so the sequences must ascend by tick. Before the first element the
 * lookups differ: grid, meter, key and tempo fall back to the first one, while the page is 0 and a
 * marker or earlier measure is absent.
 */
#include "vell_midi/SongPositionData.h"

#include "vell_core/ClickAdjustedBarsBeats.h"
#include "vell_core/SongLog.h"
#include "vell_core/Timeline.h"

#include <algorithm>

namespace vell_midi {
namespace {

// The element in force at tick in a sequence ascending by tick: the last at or
// before tick, or the first when all lie after it.
template <typename Sequence>
const typename Sequence::value_type* InForce(const Sequence& sequence, uint32_t tick)
{
    // In an empty sequence the search gives end(), which must not be dereferenced below.
    if (sequence.empty())
        return nullptr;
    // Finds the first element beyond tick; the one before it is in force. With elements at 0, 480
    // and 960, tick 480 stops at 960 and gives 480. Of several at one tick the last wins.
    auto after = std::upper_bound(sequence.begin(), sequence.end(), tick,
                                  [](uint32_t t, const auto& element) { return t < element.tick(); });
    return after == sequence.begin() ? &*after : &*(after - 1);
}

} // namespace

SongPositionData::SongPositionData(const CL::SongLog& songLog, const TL::Timeline& timeline, unsigned ticksPerQuarter)
    : ticksPerQuarter_(ticksPerQuarter), startTick_(timeline.GetStartTickIndex()), title_(timeline.GetTitle()),
      grid_(TL::ClickAdjustedBarsBeats(timeline.GetBarsBeats(), songLog.GetClicks(), timeline.GetMeters(),
                                       timeline.GetEndTickIndex(), static_cast<uint16_t>(ticksPerQuarter))),
      meters_(timeline.GetMeters()), keys_(timeline.GetKeys()), tempos_(timeline.GetTempos()),
      pages_(timeline.GetPageNums())
{
    // Measure starts come from the click-adjusted grid, so they agree with GridEntryAt.
    for (const TL::BarsBeats& entry : grid_) {
        if (entry.beat() == 1)
            measureStarts_.push_back(entry.tick());
    }
    for (const CL::Marker& marker : songLog.GetMarkers())
        markers_.push_back({marker.start(), marker.value()});
    for (const CL::Transpose& edit : songLog.GetTranspositions())
        transposes_.Add(edit.start(), edit.end(), edit.int_value());
    for (const CL::TempoScale& edit : songLog.GetTempoScales())
        tempoScales_.Add(edit.start(), edit.end(), edit.float_value());
    for (const CL::Click& edit : songLog.GetClicks())
        clicks_.Add(edit.start(), edit.end(), edit.int_value());
}

const TL::BarsBeats* SongPositionData::GridEntryAt(uint32_t tick) const
{
    return InForce(grid_, tick);
}

const TL::Meter* SongPositionData::MeterAt(uint32_t tick) const
{
    return InForce(meters_, tick);
}

const TL::Key* SongPositionData::KeyAt(uint32_t tick) const
{
    return InForce(keys_, tick);
}

const TL::Tempo* SongPositionData::TempoAt(uint32_t tick) const
{
    return InForce(tempos_, tick);
}

uint32_t SongPositionData::PageAt(uint32_t tick) const
{
    const TL::PageNum* page = InForce(pages_, tick);
    // InForce may return a first page that still lies ahead, hence the second test: with the first
    // page at 960, tick 500 gives 0.
    return page != nullptr && page->tick() <= tick ? page->page() : 0;
}

const SongPositionData::Marker* SongPositionData::MarkerAt(uint32_t tick) const
{
    auto after = std::upper_bound(markers_.begin(), markers_.end(), tick,
                                  [](uint32_t t, const Marker& marker) { return t < marker.tick; });
    return after == markers_.begin() ? nullptr : &*(after - 1);
}

std::optional<uint32_t> SongPositionData::NextMeasureAfter(uint32_t tick) const
{
    // Strictly after: with measures at 0, 1920 and 3840, tick 1920 gives 3840, while
    // MeasureAtOrBefore gives 1920.
    auto after = std::upper_bound(measureStarts_.begin(), measureStarts_.end(), tick);
    if (after == measureStarts_.end())
        return std::nullopt;
    return *after;
}

std::optional<uint32_t> SongPositionData::MeasureAtOrBefore(uint32_t tick) const
{
    auto after = std::upper_bound(measureStarts_.begin(), measureStarts_.end(), tick);
    if (after == measureStarts_.begin())
        return std::nullopt;
    return *(after - 1);
}

} // namespace vell_midi
