/*
 * Holds one time signature and its tick as a small value that is filled in by the constructor and
 * afterwards only read; a change is made by assigning a whole new Meter.
 */
#pragma once

#include <cstdint>
#include <string>

namespace TL {

// A meter as a MIDI time signature: numerator, denominator as a power of two, MIDI
// clocks per metronome click and notated 32nd notes per quarter note (24 clocks).
class Meter {
public:
    Meter() = default;
    Meter(uint32_t tick, uint8_t numerator, uint8_t denominatorPower, uint8_t clocksPerClick = 24,
          uint8_t thirtySecondsPerQuarter = 8)
        : tick_(tick), numerator_(numerator), denominatorPower_(denominatorPower), clocksPerClick_(clocksPerClick),
          thirtySecondsPerQuarter_(thirtySecondsPerQuarter)
    {
    }

    uint32_t tick() const { return tick_; }
    uint8_t numerator() const { return numerator_; }
    uint8_t denominator_power() const { return denominatorPower_; }
    // The stored power is the exponent: 2 gives 1 << 2 = 4 and 3 gives 8. The constructor keeps it
    // unchecked, and the shift is defined only while it is below the bit width of unsigned.
    unsigned denominator() const { return 1u << denominatorPower_; }
    uint8_t clocks_per_click() const { return clocksPerClick_; }
    uint8_t thirty_seconds_per_quarter() const { return thirtySecondsPerQuarter_; }
    unsigned char code() const { return 'm'; }
    // "6/8".
    std::string as_string() const;

    // The tick counts too, so the same 6/8 at two different ticks compares unequal.
    friend bool operator==(const Meter& a, const Meter& b)
    {
        return a.tick_ == b.tick_ && a.numerator_ == b.numerator_ && a.denominatorPower_ == b.denominatorPower_ &&
            a.clocksPerClick_ == b.clocksPerClick_ && a.thirtySecondsPerQuarter_ == b.thirtySecondsPerQuarter_;
    }
    friend bool operator!=(const Meter& a, const Meter& b) { return !(a == b); }

private:
    uint32_t tick_ = 0;
    uint8_t numerator_ = 4;
    uint8_t denominatorPower_ = 2;
    uint8_t clocksPerClick_ = 24;
    uint8_t thirtySecondsPerQuarter_ = 8;
};

} // namespace TL
