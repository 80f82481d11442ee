/*
 * Turns song ticks into seconds from the song's start. UpdateToNewSong cuts the song into
 * stretches of constant tempo, each with its start tick, start time and seconds per tick; the
 * lookups find a tick's stretch and count on from there. Until a song is loaded, lookups give 0.
 * The mutex guards the stretches and the clock length, which are replaced together.
 */
#include "vell_midi/TimeCodeConverter.h"

#include "vell_core/ShowData.h"

#include <algorithm>
#include <stdexcept>

namespace vell_midi {
namespace {

constexpr unsigned kClocksPerQuarter = 24;

// At 120 bpm and 480 ticks per quarter: 60 / 57600, so 960 ticks last one second.
double SecondsPerTick(double bpm, unsigned ticksPerQuarter)
{
    return 60.0 / (bpm * ticksPerQuarter);
}

} // namespace

TimeCodeConverter::TimeCodeConverter(const ShowData& showData) : showData_(showData) {}

void TimeCodeConverter::UpdateToNewSong(const std::string& songNumber, unsigned ticksPerQuarter)
{
    if (ticksPerQuarter == 0)
        throw std::invalid_argument("TimeCodeConverter: 0 ticks per quarter note");
    const SongData& song = showData_.GetSongData(songNumber);
    const uint32_t start = song.GetSongStartTickIndex();
    const TL::TimelineSequence<TL::Tempo>& tempos = song.GetTimeline().GetTempos();

    // The tempo in force at the start: the last at or before it, else the first.
    double bpm = tempos.empty() ? TL::Tempo().bpm() : tempos.front().bpm();
    for (const TL::Tempo& tempo : tempos) {
        if (tempo.tick() <= start)
            bpm = tempo.bpm();
    }
    std::vector<Segment> segments{{start, 0.0, SecondsPerTick(bpm, ticksPerQuarter)}};
    for (const TL::Tempo& tempo : tempos) {
        if (tempo.tick() <= start)
            continue;
        // The new segment is built in full before push_back can reallocate and leave this
        // reference dangling.
        const Segment& last = segments.back();
        segments.push_back({tempo.tick(), last.seconds + (tempo.tick() - last.tick) * last.secondsPerTick,
                            SecondsPerTick(tempo.bpm(), ticksPerQuarter)});
    }

    // Everything that can throw is done by now, so a failed load keeps the previous song.
    std::lock_guard<std::mutex> lock(mutex_);
    segments_.swap(segments);
    ticksPerClock_ = ticksPerQuarter / kClocksPerQuarter;
}

double TimeCodeConverter::ConvertTickIndexToSeconds(uint32_t tick) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return SecondsAt_(tick);
}

std::pair<double, double> TimeCodeConverter::GetTimeCodeSecondsPair(uint32_t tick) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // One lock covers both times, so they belong to the same song; the 64-bit sum cannot wrap near
    // the top tick.
    return {SecondsAt_(tick), SecondsAt_(static_cast<uint64_t>(tick) + ticksPerClock_)};
}

// The caller holds mutex_.
double TimeCodeConverter::SecondsAt_(uint64_t tick) const
{
    if (segments_.empty() || tick <= segments_.front().tick)
        return 0.0;
    // Finds the first segment beginning after tick; the check above guarantees one before it.
    auto after = std::upper_bound(segments_.begin(), segments_.end(), tick,
                                  [](uint64_t t, const Segment& segment) { return t < segment.tick; });
    const Segment& segment = *(after - 1);
    return segment.seconds + (tick - segment.tick) * segment.secondsPerTick;
}

} // namespace vell_midi
