#pragma once

#include "vell_midi/RangedEdits.h"

#include "vell_core/BarsBeats.h"
#include "vell_core/Key.h"
#include "vell_core/Meter.h"
#include "vell_core/PageNum.h"
#include "vell_core/Tempo.h"
#include "vell_core/TimelineSequence.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CL {
class SongLog;
}
namespace TL {
class Timeline;
}

namespace vell_midi {

// What the position model reads of one song, copied out of the song's timeline and
// song log when the song is loaded: nothing here points into the change log, which an
// edit or another change log may replace at any time. Lookups are binary searches.
class SongPositionData {
public:
    struct Marker {
        uint32_t tick = 0;
        std::string text;
    };

    SongPositionData() = default;
    SongPositionData(const CL::SongLog& songLog, const TL::Timeline& timeline, unsigned ticksPerQuarter);

    unsigned GetTicksPerQuarter() const { return ticksPerQuarter_; }
    uint32_t GetStartTickIndex() const { return startTick_; }
    const std::string& GetTitle() const { return title_; }

    // The entry in force at tick: the last at or before it; before the first, the
    // first; null without entries.
    const TL::BarsBeats* GridEntryAt(uint32_t tick) const;
    const TL::Meter* MeterAt(uint32_t tick) const;
    const TL::Key* KeyAt(uint32_t tick) const;
    const TL::Tempo* TempoAt(uint32_t tick) const;
    // The page in force; 0 before the first page.
    uint32_t PageAt(uint32_t tick) const;
    // The last marker at or before tick; null before the first.
    const Marker* MarkerAt(uint32_t tick) const;

    // The edits in force at tick (start <= tick < end); null where none is.
    const int* TransposeAt(uint32_t tick) const { return transposes_.InForce(tick); }
    const float* TempoScaleAt(uint32_t tick) const { return tempoScales_.InForce(tick); }
    // Notated 32nd notes per click.
    const int* ClickAt(uint32_t tick) const { return clicks_.InForce(tick); }

    // Bar starts (beat 1) of the click-adjusted grid: the first after tick, and the
    // last at or before it.
    std::optional<uint32_t> NextMeasureAfter(uint32_t tick) const;
    std::optional<uint32_t> MeasureAtOrBefore(uint32_t tick) const;

private:
    unsigned ticksPerQuarter_ = 0;
    uint32_t startTick_ = 0;
    std::string title_;
    TL::TimelineSequence<TL::BarsBeats> grid_; // click-adjusted
    TL::TimelineSequence<TL::Meter> meters_;
    TL::TimelineSequence<TL::Key> keys_;
    TL::TimelineSequence<TL::Tempo> tempos_;
    TL::TimelineSequence<TL::PageNum> pages_;
    std::vector<Marker> markers_;
    std::vector<uint32_t> measureStarts_;
    RangedEdits<int> transposes_;
    RangedEdits<float> tempoScales_;
    RangedEdits<int> clicks_;
};

} // namespace vell_midi
