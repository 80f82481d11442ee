#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace TL {

// One beat of the bar grid: its tick, the bar's text ("12", "12A") and the beat
// number within the bar, 1 for the bar's first beat.
class BarsBeats {
public:
    static constexpr unsigned char evt_code = 'b';

    BarsBeats() = default;
    BarsBeats(uint32_t tick, std::string bar, int beat) : tick_(tick), bar_(std::move(bar)), beat_(beat) {}

    uint32_t tick() const { return tick_; }
    const std::string& bar_number() const { return bar_; }
    void bar_number(std::string bar) { bar_ = std::move(bar); }
    int beat() const { return beat_; }
    unsigned char code() const { return evt_code; }
    // The bar-beat text of this entry (see BarBeatText).
    std::string as_string() const;
    // "tick <tick> bar <bar> beat <beat>", without an end of line.
    void WriteString(std::ostream& out) const;

    friend bool operator==(const BarsBeats& a, const BarsBeats& b)
    {
        return a.tick_ == b.tick_ && a.bar_ == b.bar_ && a.beat_ == b.beat_;
    }
    friend bool operator!=(const BarsBeats& a, const BarsBeats& b) { return !(a == b); }

private:
    uint32_t tick_ = 0;
    std::string bar_;
    int beat_ = 1;
};

// The text every display shows for a bar and beat: the bar left-padded with '0' to
// four characters, ':', the beat in at least two digits ("0012:03").
std::string BarBeatText(const std::string& bar, int beat);

} // namespace TL
