#pragma once

#include "vell_core/Caesura.h"

#include <cstdint>
#include <list>
#include <ostream>

// A caesura with the beats that count down to it: the beat at the caesura (or the
// first beat after it when it lies between beats) and up to four beats before it. The
// first beat of a song never counts, so a caesura at or before it has an empty
// countdown and is keyed by its own tick.
class CountdownCaesura : public CL::Caesura {
public:
    CountdownCaesura() = default;
    // beatTicks: every beat of the song, ascending.
    CountdownCaesura(uint32_t tick, std::list<uint32_t> beatTicks);

    uint32_t GetTickIndex() const { return abs_time(); }
    // The first countdown tick; the caesura's own tick when the countdown is empty.
    uint32_t GetFirstCountdownTickIndex() const;
    // first countdown tick <= tick < the caesura's tick; never with an empty countdown.
    bool WithinCountdownRange(uint32_t tick) const;
    // How many countdown ticks lie after tick.
    int GetCountdown(uint32_t tick) const;
    // At the k-th countdown tick (from 0): size - 1 - k; anywhere else -1.
    int GetCountdownAtTickIndex(uint32_t tick) const;
    bool GetZeroCountHasBeenReported() const { return zeroCountHasBeenReported_; }
    void SetZeroCountHasBeenReported() { zeroCountHasBeenReported_ = true; }

    void WriteString(std::ostream& out) const override;
    // The caesura's tick, so that it sorts among the loops by where it stops.
    uint32_t end() const override { return abs_time(); }

    bool operator==(const CountdownCaesura& other) const { return GetTickIndex() == other.GetTickIndex(); }
    bool operator!=(const CountdownCaesura& other) const { return !(*this == other); }

private:
    std::list<uint32_t> countdown_;
    bool zeroCountHasBeenReported_ = false;
};
