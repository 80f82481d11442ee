#pragma once

#include "player_core/CountdownCaesura.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace CL {
class SongLog;
}
namespace TL {
class Timeline;
}

// The countdown caesuras of one song, in the order of the song log's caesuras, leaving
// out the caesuras that this product ignores.
class CaesuraCounter {
public:
    CaesuraCounter() = default;
    // alignTick maps each caesura's tick first (an empty function throws
    // std::bad_function_call when the song has a caesura).
    CaesuraCounter(const CL::SongLog& songLog, const TL::Timeline& timeline, unsigned ticksPerQuarter,
                   const std::function<uint32_t(uint32_t)>& alignTick);

    std::vector<CountdownCaesura>& GetCountdownCaesuras() { return caesuras_; }
    // The first with that tick; std::logic_error when there is none.
    const CountdownCaesura& GetCountdownCaesuraAtTickIndex(uint32_t tick) const;
    bool HasCaesuraAtTickIndex(uint32_t tick) const;
    // True at the first caesura whose countdown range holds tick, false as soon as
    // tick lies before a caesura.
    bool HasCaesuraWithinCountdownRange(uint32_t tick) const;
    // Every caesura with its countdown range and its address, to the console.
    void PrintCaesuras() const;

private:
    std::vector<CountdownCaesura> caesuras_;
};
