#pragma once

#include "vell_core/BarsBeats.h"
#include "vell_core/Key.h"
#include "vell_core/Meter.h"
#include "vell_core/PageNum.h"
#include "vell_core/Tempo.h"
#include "vell_core/TimelineSequence.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace TL {

// A song's musical time: its tick range, the range its audio covers, and the
// tempos, written bars and beats, keys, meters and score pages, each ascending.
class Timeline {
public:
    uint32_t GetStartTickIndex() const { return start_; }
    uint32_t GetEndTickIndex() const { return end_; }
    uint32_t GetAudioStartTickIndex() const { return audioStart_; }
    uint32_t GetAudioEndTickIndex() const { return audioEnd_; }
    void SetStartTickIndex(uint32_t tick) { start_ = tick; }
    void SetEndTickIndex(uint32_t tick) { end_ = tick; }
    void SetAudioStartTickIndex(uint32_t tick) { audioStart_ = tick; }
    void SetAudioEndTickIndex(uint32_t tick) { audioEnd_ = tick; }

    // The song's title, so that whoever holds only the timeline can show it.
    const std::string& GetTitle() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }

    TimelineSequence<Tempo>& GetTempos() { return tempos_; }
    const TimelineSequence<Tempo>& GetTempos() const { return tempos_; }
    TimelineSequence<BarsBeats>& GetBarsBeats() { return barsBeats_; }
    const TimelineSequence<BarsBeats>& GetBarsBeats() const { return barsBeats_; }
    TimelineSequence<Key>& GetKeys() { return keys_; }
    const TimelineSequence<Key>& GetKeys() const { return keys_; }
    TimelineSequence<Meter>& GetMeters() { return meters_; }
    const TimelineSequence<Meter>& GetMeters() const { return meters_; }
    TimelineSequence<PageNum>& GetPageNums() { return pageNums_; }
    const TimelineSequence<PageNum>& GetPageNums() const { return pageNums_; }

    // The click values (notated 32nd notes per click, of 2, 3, 4, 6, 8, 12, 16, 24
    // and 32) that divide the bar of the meter in force at the tick, ascending: 4/4
    // gives 2, 4, 8, 16, 32. Before the first meter the first one counts; without
    // meters the list is empty.
    std::vector<int> GetAllowedClickValuesAtTickIndex(uint32_t tick) const;

    // A heading line with the ticks and the title, then a line per element,
    // indented by indent spaces.
    void WriteStringDetailed(std::ostream& out, int indent) const;

    friend bool operator==(const Timeline& a, const Timeline& b);
    friend bool operator!=(const Timeline& a, const Timeline& b) { return !(a == b); }

private:
    uint32_t start_ = 0;
    uint32_t end_ = 0;
    uint32_t audioStart_ = 0;
    uint32_t audioEnd_ = 0;
    std::string title_;
    TimelineSequence<Tempo> tempos_;
    TimelineSequence<BarsBeats> barsBeats_;
    TimelineSequence<Key> keys_;
    TimelineSequence<Meter> meters_;
    TimelineSequence<PageNum> pageNums_;
};

} // namespace TL
