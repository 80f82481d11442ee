/*
 * Keeps the playing state at one tick of a song, derived from the song's data and the user's
 * controls. Load, MoveToTickIndex and AdvanceToTickIndex lead to Recompute_, which looks up what
 * is in force at the tick and passes it to the watched values through Update. Load and a move also
 * store a baseline for the seek and request marker and title; a forward advance does neither.
 * Queries that take a tick read the song directly and leave the position alone.
 */
#include "vell_midi/HowToPlay.h"

#include "TransposedKeyName.h"

#include "vell_core/Click.h"
#include "vell_core/SongLog.h"
#include "vell_core/Timeline.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vell_midi {
namespace {

// A tempo-scale edit plays between half and twice the written tempo.
constexpr double kSlowestEditScale = 0.5;
constexpr double kFastestEditScale = 2.0;
constexpr unsigned kClocksPerQuarter = 24;
constexpr double kSecondsPerMinute = 60.0;

// Saturates where the rounded value leaves the range of long (a tempo scaled without
// bound); NaN gives 0.
long RoundHalfAway(double value)
{
    // 2^63: LONG_MAX + 1 and -LONG_MIN, exact as doubles.
    constexpr double kLimit = 9223372036854775808.0;
    // Tested first because lround has no specified result for NaN, and both range comparisons
    // below are false for it.
    if (std::isnan(value))
        return 0;
    if (value >= kLimit)
        return LONG_MAX;
    if (value <= -kLimit)
        return LONG_MIN;
    return std::lround(value);
}

} // namespace

HowToPlay::HowToPlay(UserControls& userControls) : userControls_(userControls) {}

void HowToPlay::Load(const CL::SongLog& songLog, const TL::Timeline& timeline, unsigned ticksPerQuarter)
{
    song_ = SongPositionData(songLog, timeline, ticksPerQuarter);
    // Needs the new song_ in place. The marks that follow cover values that happen to equal those
    // of the previous song.
    Recompute_(song_.GetStartTickIndex());
    marker_.MarkChanged();
    barBeat_.MarkChanged();
    meter_.MarkChanged();
    clickResolution_.MarkChanged();
    transposition_.MarkChanged();
    key_.MarkChanged();
    tempoScale_.MarkChanged();
    tempo_.MarkChanged();
    page_.MarkChanged();
    markerAndTitleRequested_ = true;
    RememberSeek_();
}

void HowToPlay::MoveToTickIndex(uint32_t tick)
{
    Recompute_(tick);
    markerAndTitleRequested_ = true;
    RememberSeek_();
}

void HowToPlay::AdvanceToTickIndex(uint32_t tick)
{
    // A step backwards counts as a seek: from tick 960, advancing to 480 renews the baseline and
    // the request. The same tick again only recomputes.
    if (tick < tickIndex_)
        MoveToTickIndex(tick);
    else
        Recompute_(tick);
}

// Reading clears the request, so a second call gives false until the next load or seek.
bool HowToPlay::TakeMarkerAndTitleRequest()
{
    const bool requested = markerAndTitleRequested_;
    markerAndTitleRequested_ = false;
    return requested;
}

std::string HowToPlay::GetTempoText() const
{
    return std::to_string(GetTempoInt());
}

int HowToPlay::GetTempoInt() const
{
    // Rounds before it narrows, so 119.5 shows as 120 and a tempo beyond int stops at the limit of
    // int.
    return static_cast<int>(std::clamp<long>(RoundHalfAway(tempo_.Get()), INT_MIN, INT_MAX));
}

std::string HowToPlay::GetTempoScaleText() const
{
    return std::to_string(RoundHalfAway(tempoScale_.Get() * 100.0)) + "%";
}

uint32_t HowToPlay::GetNextMeasureTickIndex(uint32_t tick) const
{
    if (const auto next = song_.NextMeasureAfter(tick))
        return *next;
    throw SongEnd();
}

uint32_t HowToPlay::GetPreviousMeasureTickIndex(uint32_t tick) const
{
    if (const auto previous = song_.MeasureAtOrBefore(tick))
        return *previous;
    throw SongBegin();
}

uint32_t HowToPlay::RoundDownToNearestClock(uint32_t tick) const
{
    const unsigned ticksPerClock = TicksPerClock_();
    // At 480 ticks per quarter a clock is 20 ticks, so tick 50 becomes 40. With fewer than 24
    // ticks per quarter the quotient is 0 and the tick is returned as it is.
    return ticksPerClock == 0 ? tick : tick - tick % ticksPerClock;
}

// The flag tells whether the tick already lies on a clock: with 20 ticks per clock, 40 gives true
// and 40, while 50 gives false and 60.
std::pair<bool, uint32_t> HowToPlay::GetNextClockTickIndex(uint32_t tick) const
{
    const unsigned ticksPerClock = TicksPerClock_();
    if (ticksPerClock == 0 || tick % ticksPerClock == 0)
        return {true, tick};
    return {false, tick - tick % ticksPerClock + ticksPerClock};
}

// Counts whole clocks from the song's start tick, not from 0: with a start of 480 and 20 ticks per
// clock, tick 530 is in clock 2. Ticks before the start give 0, which also keeps the unsigned
// subtraction from wrapping.
int HowToPlay::GetClockNumberAtTickIndex(uint32_t tick) const
{
    const unsigned ticksPerClock = TicksPerClock_();
    const uint32_t start = song_.GetStartTickIndex();
    if (ticksPerClock == 0 || tick < start)
        return 0;
    return static_cast<int>((tick - start) / ticksPerClock);
}

int HowToPlay::GetClocksPerClickAtTickIndex(uint32_t tick) const
{
    const TL::Meter* inForce = song_.MeterAt(tick);
    const TL::Meter meter = inForce != nullptr ? *inForce : TL::Meter();
    if (const int* click = song_.ClickAt(tick)) {
        const int clocks = CL::Click(tick, tick, *click).ClocksPerClick(meter.thirty_seconds_per_quarter());
        // A click edit that comes to no whole clocks can't space clicks, so the meter's own value
        // is used instead.
        if (clocks != 0)
            return clocks;
    }
    return meter.clocks_per_click();
}

// Refreshes the two values that depend on the user's tempo scale, without moving or recomputing
// the rest.
void HowToPlay::UpdateClockTime()
{
    tempoScale_.Update(ScaleAt_(tickIndex_));
    tempo_.Update(TempoAt_(tickIndex_));
}

int HowToPlay::GetTranspositionValue() const
{
    const int* transpose = song_.TransposeAt(tickIndex_);
    return userControls_.GetTransposition() + (transpose != nullptr ? *transpose : 0);
}

// Pairs the present transposition with the one at the previous call or seek, whichever came later.
// Each call makes the present value the next baseline.
std::pair<int, int> HowToPlay::GetTranspositionPair()
{
    const int now = GetTranspositionValue();
    const std::pair<int, int> pair(now, previousTransposition_);
    previousTransposition_ = now;
    return pair;
}

double HowToPlay::ClockTimeAt_(uint32_t tick) const
{
    // Seconds per clock: at 120 quarters a minute, 60 / (24 * 120) is about 0.0208.
    return kSecondsPerMinute / (kClocksPerQuarter * TempoAt_(tick));
}

void HowToPlay::RememberSeek_()
{
    // Reads tickIndex_ and clocksPerClick_, so it must run after Recompute_ has set them.
    lastSeekClockTime_ = ClockTimeAt_(tickIndex_);
    lastSeekClocksPerClick_ = clocksPerClick_;
    previousTransposition_ = GetTranspositionValue();
}

unsigned HowToPlay::TicksPerClock_() const
{
    return song_.GetTicksPerQuarter() / kClocksPerQuarter;
}

double HowToPlay::ScaleAt_(uint32_t tick) const
{
    const float* edit = song_.TempoScaleAt(tick);
    // Only the edit is clamped, not the user's scale: an edit of 3.0 counts as 2.0, and a user
    // scale of 0.5 then gives 1.0.
    const double editScale = edit != nullptr ? std::clamp<double>(*edit, kSlowestEditScale, kFastestEditScale) : 1.0;
    return userControls_.GetTempoScale() * editScale;
}

double HowToPlay::TempoAt_(uint32_t tick) const
{
    const TL::Tempo* tempo = song_.TempoAt(tick);
    return (tempo != nullptr ? tempo->bpm() : TL::Tempo().bpm()) * ScaleAt_(tick);
}

void HowToPlay::Recompute_(uint32_t tick)
{
    tickIndex_ = tick;

    const SongPositionData::Marker* marker = song_.MarkerAt(tick);
    marker_.Update(marker != nullptr ? std::make_pair(marker->tick, marker->text) : std::make_pair(0u, std::string()));

    const TL::BarsBeats* entry = song_.GridEntryAt(tick);
    barBeat_.Update(entry != nullptr ? entry->as_string() : std::string());

    const TL::Meter* inForce = song_.MeterAt(tick);
    const TL::Meter meter = inForce != nullptr ? *inForce : TL::Meter();
    meter_.Update(meter.as_string());

    const int* click = song_.ClickAt(tick);
    // Without an edit the resolution comes from the meter, in thirty-seconds. Multiplying first
    // matters in integers: 36 clocks per click and 8 thirty-seconds per quarter give 36 * 8 / 24 =
    // 12, where dividing first would give 8.
    clickResolution_.Update(click != nullptr
                                ? *click
                                : meter.clocks_per_click() * meter.thirty_seconds_per_quarter() /
                                      static_cast<int>(kClocksPerQuarter));

    const int* transpose = song_.TransposeAt(tick);
    const int transposition = userControls_.GetTransposition() + (transpose != nullptr ? *transpose : 0);
    transposition_.Update(transposition);

    const TL::Key* key = song_.KeyAt(tick);
    // No key in force gives an empty text, even when a transposition is set.
    if (key == nullptr)
        key_.Update(std::string());
    else
        key_.Update(transposition == 0 ? key->as_string() : TransposedKeyName(*key, transposition));

    tempoScale_.Update(ScaleAt_(tick));
    tempo_.Update(TempoAt_(tick));
    clocksPerClick_ = GetClocksPerClickAtTickIndex(tick);

    page_.Update(song_.PageAt(tick));
}

} // namespace vell_midi
