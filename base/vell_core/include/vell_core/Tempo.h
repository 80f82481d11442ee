#pragma once

#include <cstdint>
#include <string>

namespace TL {

// A tempo change in beats (quarter notes) per minute.
class Tempo {
public:
    Tempo() = default;
    Tempo(uint32_t tick, double bpm) : tick_(tick), bpm_(bpm) {}

    uint32_t tick() const { return tick_; }
    double bpm() const { return bpm_; }
    unsigned char code() const { return 't'; }
    // "120", "92.5": at most two decimals, no trailing zeros.
    std::string as_string() const;

    friend bool operator==(const Tempo& a, const Tempo& b) { return a.tick_ == b.tick_ && a.bpm_ == b.bpm_; }
    friend bool operator!=(const Tempo& a, const Tempo& b) { return !(a == b); }

private:
    uint32_t tick_ = 0;
    double bpm_ = 120.0;
};

} // namespace TL
