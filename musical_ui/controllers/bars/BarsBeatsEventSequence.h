#pragma once

#include "vell_core/BarsBeats.h"
#include "vell_core/TimelineSequence.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vell::qt {

// The current song's bars and beats as the player reports them (one record per beat),
// with a snap-to-beat lookup and an index of bars by their downbeat's tick, in the
// order the bars first appear. Never changed after construction: whoever changes
// the song or its clicks makes a new one. GUI thread only.
// A bar is held as the run of records it was made from, not as copies of its names and
// ticks: a song of a million beats holds its records and sixteen bytes a bar.
class BarsBeatsEventSequence {
public:
    // One bar: the tick and text of its downbeat, the names of its beats in record
    // order and the tick of each name.
    class Bar {
    public:
        Bar() = default;
        Bar(uint32_t tick, std::string barNumber);

        uint32_t GetTick() const { return tick_; }
        std::string GetBarNumber() const { return barNumber_; }
        size_t GetBeatCount() const { return beatNames_.size(); }
        // i below GetBeatCount.
        std::string GetBeatName(size_t i) const { return beatNames_[i]; }
        // std::out_of_range for a name the bar does not hold.
        uint32_t GetBeatTick(const std::string& name) const;
        // A name the bar holds already is listed again and maps to the new tick.
        void AddBeat(const std::string& name, uint32_t tick);

    private:
        uint32_t tick_ = 0;
        std::string barNumber_ = "Unk";
        std::vector<std::string> beatNames_;
        std::unordered_map<std::string, uint32_t> beatTicks_;
    };

    // Where a bar's beats lie in the sequence: records first to first + count - 1, the
    // first of them its downbeat, except in the pickup bar (the beats before the first
    // downbeat), which stands at tick 0 as "Unk".
    struct BarRecords {
        uint32_t key = 0;
        bool pickup = false;
        size_t first = 0;
        size_t count = 0;
    };

    // Beats before the first downbeat (a pickup) form a first bar "Unk" at tick 0; a
    // downbeat at a tick seen before replaces that bar's content in its place. Two
    // downbeats in a row at one tick throw std::runtime_error. A temporary source is
    // taken over rather than copied.
    explicit BarsBeatsEventSequence(TL::TimelineSequence<TL::BarsBeats> source);

    const TL::TimelineSequence<TL::BarsBeats>& GetSequence() const { return sequence_; }
    size_t GetBarCount() const { return bars_.size(); }
    // i below GetBarCount.
    Bar GetBarAt(size_t i) const;
    const BarRecords& GetBarRecordsAt(size_t i) const { return bars_[i]; }
    // The tick that the record's bar gives for the record's beat name: that of the bar's
    // last record with the same beat number.
    uint32_t GetBeatTickOf(size_t record) const { return beatTicks_[record]; }
    // The tick of the beat nearest to the tick, the earlier one on a tie; the first
    // beat's before it, the last one's after it; 0 without beats.
    uint32_t GetNearestTick(uint32_t tick) const;

private:
    void SetBeatTicks_(const BarRecords& bar);

    TL::TimelineSequence<TL::BarsBeats> sequence_;
    std::vector<BarRecords> bars_;
    std::vector<uint32_t> beatTicks_;
};

} // namespace vell::qt
