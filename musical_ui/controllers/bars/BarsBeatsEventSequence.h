#pragma once

#include "vell_core/BarsBeats.h"
#include "vell_core/TimelineSequence.h"

#include <tsl/ordered_map.h>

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

    // Beats before the first downbeat (a pickup) form a first bar "Unk" at tick 0; a
    // downbeat at a tick seen before replaces that bar's content in its place. Two
    // downbeats in a row at one tick throw std::runtime_error.
    explicit BarsBeatsEventSequence(const TL::TimelineSequence<TL::BarsBeats>& source);

    const TL::TimelineSequence<TL::BarsBeats>& GetSequence() const { return sequence_; }
    size_t GetBarCount() const { return bars_.size(); }
    // i below GetBarCount.
    Bar GetBarAt(size_t i) const { return bars_.nth(i)->second; }
    // The tick of the beat nearest to the tick, the earlier one on a tie; the first
    // beat's before it, the last one's after it; 0 without beats.
    uint32_t GetNearestTick(uint32_t tick) const;

private:
    TL::TimelineSequence<TL::BarsBeats> sequence_;
    tsl::ordered_map<uint32_t, Bar> bars_;
};

} // namespace vell::qt
