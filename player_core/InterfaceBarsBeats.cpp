/*
 * Answers questions about bars, beats, clicks and meters at a tick. The bar/beat list comes from
 * the song's timeline and, if asked for, is adjusted to the click edits in the active change log;
 * the tick lookups then search it by bisection, so it has to be ordered by tick. A click value
 * comes from a click edit covering the tick, else from the meter. The timeline is given out as a
 * copy with its tempo changes thinned.
 */
#include "player_core/Interface.h"

#include "player_core/vell_ext/Navigation.h"

#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/ClickAdjustedBarsBeats.h"
#include "vell_core/Editor.h"
#include "vell_core/ShowData.h"
#include "vell_core/SongLog.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// What GetClickValueAt answers for a song without meters: a quarter-note click in 4/4.
constexpr int kClickValueWithoutMeter = 8;
// MIDI clocks per quarter note.
constexpr int kClocksPerQuarter = 24;

// A bar's ticks, start included, end excluded.
struct Bar {
    uint32_t start = 0;
    uint32_t end = 0;
    bool Contains(uint32_t tick) const { return start <= tick && tick < end; }
};

// The bars of a bar/beat list, one after the other: each runs from an entry to the
// next first beat of a bar. The song's last bar, which no first beat follows, never
// comes.
class BarWalk {
public:
    explicit BarWalk(const TL::TimelineSequence<TL::BarsBeats>& entries) : entries_(entries) {}

    // Starts at the next unread entry whatever its beat, so a list that opens in mid-bar gives a
    // short first bar. With beats 1 to 4 at ticks 0, 24, 48 and 72 and the next beat 1 at 96, the
    // first call gives 0 to 96 and the second nothing.
    std::optional<Bar> Next()
    {
        if (next_ >= entries_.size())
            return std::nullopt;
        const uint32_t start = entries_[next_++].tick();
        while (next_ < entries_.size() && entries_[next_].beat() != 1)
            ++next_;
        if (next_ >= entries_.size())
            return std::nullopt;
        return Bar{start, entries_[next_].tick()};
    }

private:
    const TL::TimelineSequence<TL::BarsBeats>& entries_;
    size_t next_ = 0;
};

// Per bar, the first tempo change, and the last one of the bar once a change in a
// later bar follows; the changes of the last bar are dropped. Enough to draw the
// tempo line without crowding it.
TL::TimelineSequence<TL::Tempo> ThinTempos(const TL::TimelineSequence<TL::Tempo>& tempos,
                                           const TL::TimelineSequence<TL::BarsBeats>& entries)
{
    BarWalk bars(entries);
    std::optional<Bar> current = bars.Next();
    if (!current)
        return tempos;
    // Needs at least one tempo; GetTimeline checks that before the call.
    const TL::Tempo& first = tempos.front();
    TL::Tempo last = first;
    Bar previous = *current;
    TL::TimelineSequence<TL::Tempo> kept;
    const auto keepLastOfPrevious = [&] {
        // A last left over from an earlier bar fails Contains, and the comparison with first stops
        // the starting value of last from being kept twice.
        if (previous.Contains(last.tick()) && last != first)
            kept.push_back(last);
    };
    // With bars starting at 0, 100, 200 and 300 and changes at 0, 20, 40, 120, 130 and 310, this
    // keeps 0, 40, 120 and 130: 20 is overwritten by 40, and 310 lies in the open bar.
    for (const TL::Tempo& tempo : tempos) {
        if (tempo.tick() < current->start) {
            last = tempo;
            continue;
        }
        keepLastOfPrevious();
        if (tempo.tick() >= current->end) {
            do {
                current = bars.Next();
                if (!current)
                    return kept;
            } while (!current->Contains(tempo.tick()));
        }
        previous = *current;
        kept.push_back(tempo);
        current = bars.Next();
        if (!current)
            return kept;
    }
    return kept;
}

// The last meter at or before the tick, else the first; null without meters.
const TL::Meter* MeterInForce(const TL::TimelineSequence<TL::Meter>& meters, uint32_t tick)
{
    if (meters.empty())
        return nullptr;
    auto after = std::upper_bound(meters.begin(), meters.end(), tick,
                                  [](uint32_t t, const TL::Meter& meter) { return t < meter.tick(); });
    return after == meters.begin() ? &meters.front() : &*(after - 1);
}

} // namespace

TL::TimelineSequence<TL::BarsBeats> Interface::GetBarsBeats(const std::string& songNumber, bool clickAdjusted)
{
    const vell_midi::SongData& song = showData_->GetSongData(songNumber);
    const TL::Timeline& timeline = song.GetTimeline();
    CL::ActiveChangeLogShared access;
    const CL::EventSequence<CL::Click>& clicks = access.Get().GetSongLog(songNumber).GetClicks();
    if (!clickAdjusted || clicks.empty())
        return timeline.GetBarsBeats();
    return TL::ClickAdjustedBarsBeats(timeline.GetBarsBeats(), clicks, timeline.GetMeters(),
                                      timeline.GetEndTickIndex(), song.GetTicksPerQuarterNote());
}

TL::TimelineSequence<TL::BarsBeats> Interface::GetBarsBeats(const std::string& songNumber)
{
    return GetBarsBeats(songNumber, true);
}

// Past the last entry the last one is returned, and before the first entry the first one, even
// when nearest is false. Throws std::out_of_range for an empty list.
TL::BarsBeats Interface::GetBarBeatByTick(uint32_t tick, bool clickAdjusted, bool nearest)
{
    const std::string songNumber = GetCurrentSongNumber();
    const TL::TimelineSequence<TL::BarsBeats> entries = GetBarsBeats(songNumber, clickAdjusted);
    if (entries.empty())
        throw std::out_of_range("No bars and beats in song " + songNumber);
    const auto right = std::lower_bound(entries.begin(), entries.end(), tick,
                                        [](const TL::BarsBeats& entry, uint32_t t) { return entry.tick() < t; });
    if (right == entries.end())
        return entries.back();
    if (right->tick() == tick || right == entries.begin())
        return *right;
    const auto left = right - 1;
    if (!nearest)
        return *left;
    // Here left lies before the tick and right after it, so neither unsigned difference wraps. A
    // tie goes right: between 100 and 200, tick 149 gives 100 and tick 150 gives 200.
    return tick - left->tick() < right->tick() - tick ? *left : *right;
}

TL::BarsBeats Interface::GetBarBeatByTick(uint32_t tick)
{
    return GetBarBeatByTick(tick, true, true);
}

TL::BarsBeats Interface::GetBarBeatLeftByTick(uint32_t tick)
{
    return GetBarBeatByTick(tick, true, false);
}

// How far the tick can move right and still stay before the next entry: with entries at 0 and 480,
// tick 100 gives 379, which ends on 479. After the last entry the answer is 0.
uint32_t Interface::GetAvailableShiftAfterBarBeat(uint32_t tick, bool clickAdjusted)
{
    const TL::TimelineSequence<TL::BarsBeats> entries = GetBarsBeats(GetCurrentSongNumber(), clickAdjusted);
    const auto after = std::upper_bound(entries.begin(), entries.end(), tick,
                                        [](uint32_t t, const TL::BarsBeats& entry) { return t < entry.tick(); });
    return after == entries.end() ? 0 : after->tick() - tick - 1;
}

std::string Interface::GetBarString(uint32_t tick)
{
    return GetBarString(GetCurrentSongNumber(), tick);
}

std::string Interface::GetBarString(const std::string& songNumber, uint32_t tick)
{
    return editor_->GetBarString(songNumber, tick);
}

int Interface::GetClickValueAt(uint32_t tick)
{
    const std::string songNumber = GetCurrentSongNumber();
    {
        CL::ActiveChangeLogShared access;
        const CL::EventSequence<CL::Click>& clicks = access.Get().GetSongLog(songNumber).GetClicks();
        const auto after = std::upper_bound(clicks.begin(), clicks.end(), tick,
                                            [](uint32_t t, const CL::Click& click) { return t < click.abs_time(); });
        if (after != clicks.begin()) {
            // Only the latest edit starting at or before the tick is tried. Its end is exclusive,
            // so at that tick the meter decides again.
            const CL::Click& click = *(after - 1);
            if (tick < click.end())
                return click.int_value();
        }
    }
    const TL::Meter* meter = MeterInForce(showData_->GetSongData(songNumber).GetTimeline().GetMeters(), tick);
    if (meter == nullptr)
        return kClickValueWithoutMeter;
    // Thirty-second notes per click: 24 clocks at 8 per quarter give 8, and a 36-clock click gives
    // 12. Multiplying first matters in integer division, as 12 / 24 would already be 0.
    return meter->clocks_per_click() * meter->thirty_seconds_per_quarter() / kClocksPerQuarter;
}

std::vector<int> Interface::GetClickValues(uint32_t start, uint32_t)
{
    return showData_->GetSongData(GetCurrentSongNumber()).GetTimeline().GetAllowedClickValuesAtTickIndex(start);
}

TL::Timeline Interface::GetTimeline()
{
    // Thinning works on the copy, so the show data keep all their tempo changes.
    TL::Timeline timeline = vell_ext::copy_timeline(showData_->GetSongData(GetCurrentSongNumber()).GetTimeline());
    if (!timeline.GetTempos().empty() && !timeline.GetBarsBeats().empty())
        timeline.GetTempos() = ThinTempos(timeline.GetTempos(), timeline.GetBarsBeats());
    return timeline;
}
