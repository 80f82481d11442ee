/*
 * Picks the beats that lead up to a caesura and counts down along them. The constructor stores at
 * most five beat ticks in ascending order, and the other methods derive the range and the
 * remaining count from that list. An empty list means no countdown.
 */
#include "player_core/CountdownCaesura.h"

#include <algorithm>

namespace {

constexpr size_t kCountdownBeats = 5;

} // namespace

CountdownCaesura::CountdownCaesura(uint32_t tick, std::list<uint32_t> beatTicks) : CL::Caesura(tick)
{
    if (beatTicks.empty())
        return;
    // The beat at the caesura, else the first after it; past the last beat, the last.
    auto beat = std::upper_bound(beatTicks.begin(), beatTicks.end(), tick);
    if (beat != beatTicks.begin() && (beat == beatTicks.end() || *std::prev(beat) == tick))
        --beat;
    // Walks backwards and stops before the first beat of the song. With beats 0, 480, 960, 1440
    // and a caesura at 960 it keeps 480 and 960.
    while (beat != beatTicks.begin()) {
        countdown_.push_front(*beat);
        if (countdown_.size() == kCountdownBeats)
            break;
        --beat;
    }
}

uint32_t CountdownCaesura::GetFirstCountdownTickIndex() const
{
    return countdown_.empty() ? GetTickIndex() : countdown_.front();
}

bool CountdownCaesura::WithinCountdownRange(uint32_t tick) const
{
    return !countdown_.empty() && countdown_.front() <= tick && tick < GetTickIndex();
}

// Counts the countdown beats still ahead, for any tick: with 480 and 960 stored, tick 500 gives 1.
int CountdownCaesura::GetCountdown(uint32_t tick) const
{
    return static_cast<int>(
        std::count_if(countdown_.begin(), countdown_.end(), [tick](uint32_t t) { return t > tick; }));
}

// Answers only for exact beat ticks: with 480 and 960 stored, 480 gives 1, 960 gives 0 and 500
// gives -1.
int CountdownCaesura::GetCountdownAtTickIndex(uint32_t tick) const
{
    int k = 0;
    for (const uint32_t t : countdown_) {
        if (t == tick)
            return static_cast<int>(countdown_.size()) - 1 - k;
        ++k;
    }
    return -1;
}

void CountdownCaesura::WriteString(std::ostream& out) const
{
    out << "CountdownCaesura: tickIndex_ = " << GetTickIndex() << ", countdown range = ["
        << GetFirstCountdownTickIndex() << ", " << GetTickIndex() << ")" << std::endl;
}
