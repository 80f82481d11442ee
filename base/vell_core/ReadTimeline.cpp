#include "ReadTimeline.h"

#include "vell_core/ClickAdjustedBarsBeats.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace vell_core_detail {
namespace {

using vell::JsonValue;

constexpr int64_t kMaxTick = std::numeric_limits<uint32_t>::max();
// The longest song accepted. The bars of a song without written ones are generated up
// to its end, so an end tick without bound would ask for a grid without bound.
constexpr double kLongestSongSeconds = 24.0 * 60.0 * 60.0;
constexpr double kSecondsPerMinute = 60.0;
// The tempos a show may give; beyond them the 24 hours above stop bounding the grid.
constexpr double kSlowestBpm = 1.0;
constexpr double kFastestBpm = 1000.0;

// Reads an element's tick: inside the song's ticks and not before the previous one
// (strictly after it when strict).
uint32_t ReadTick(const JsonValue& element, const TL::Timeline& timeline, int64_t previous, bool strict)
{
    const JsonValue tickMember = element.Member("tick");
    const int64_t tick = tickMember.Integer(0, kMaxTick);
    if (tick < timeline.GetStartTickIndex() || tick > timeline.GetEndTickIndex())
        tickMember.Fail(std::to_string(tick) + " is outside the song's ticks " +
                        std::to_string(timeline.GetStartTickIndex()) + " to " +
                        std::to_string(timeline.GetEndTickIndex()));
    if (tick < previous || (strict && tick == previous))
        tickMember.Fail(std::to_string(tick) + (strict ? " is not after" : " is before") +
                        " the tick of the entry before it (" + std::to_string(previous) + ")");
    return static_cast<uint32_t>(tick);
}

// Calls read for each element of the array member with the element and its tick.
template <typename Read>
void ReadSequence(const JsonValue& timeline, const char* name, const TL::Timeline& result, bool strict, Read read)
{
    int64_t previous = -1;
    for (const JsonValue& element : timeline.Member(name).Elements()) {
        const uint32_t tick = ReadTick(element, result, previous, strict);
        read(element, tick);
        previous = tick;
    }
}

// Refuses an end further past the start than the longest song lasts at the slowest tempo.
void RequireBoundedLength(const JsonValue& timeline, const TL::Timeline& result, uint16_t ticksPerQuarter)
{
    double slowest = 0.0;
    for (const TL::Tempo& tempo : result.GetTempos()) {
        if (slowest == 0.0 || tempo.bpm() < slowest)
            slowest = tempo.bpm();
    }
    const double quarters =
        static_cast<double>(result.GetEndTickIndex() - result.GetStartTickIndex()) / ticksPerQuarter;
    if (quarters * kSecondsPerMinute / slowest > kLongestSongSeconds)
        timeline.Member("end").Fail("lies more than 24 hours of music past start (" +
                                    std::to_string(result.GetStartTickIndex()) + ") at the song's slowest tempo");
}

template <typename T>
void RequireAtStart(const JsonValue& timeline, const char* name, const TL::TimelineSequence<T>& sequence,
                    uint32_t start, const char* what)
{
    if (sequence.empty() || sequence.front().tick() != start)
        timeline.Member(name).Fail(std::string("needs ") + what + " at the start tick " + std::to_string(start));
}

uint8_t ReadByte(const JsonValue& element, const char* name, int64_t min, int64_t max, int64_t fallback)
{
    return static_cast<uint8_t>(element.Has(name) ? element.Member(name).Integer(min, max) : fallback);
}

// Refuses a grid of that many entries when the song, or the show with the entries of the
// songs before it, may not have so many.
void RequireRoomFor(const JsonValue& member, uint64_t entries, uint64_t showEntries)
{
    if (entries > TL::kMaxBarsBeats)
        member.Fail("would give the song " + std::to_string(entries) + " bars and beats, more than the " +
                    std::to_string(TL::kMaxBarsBeats) + " a song may have");
    if (showEntries + entries > TL::kMaxShowBarsBeats)
        member.Fail("would bring the show's bars and beats to " + std::to_string(showEntries + entries) +
                    ", more than the " + std::to_string(TL::kMaxShowBarsBeats) + " a show may have");
}

// Ticks from one made entry to the next: a click of the meter where its clicks divide
// the bar (a dotted quarter in 6/8 at 36 MIDI clocks a click), as a written grid gives
// them and the metronome counts them; a beat of the denominator otherwise.
uint64_t MadeStepTicks(const TL::Meter& meter, uint16_t ticksPerQuarter)
{
    const uint64_t beatTicks = ticksPerQuarter * 4u / meter.denominator();
    const uint64_t clickTicks = uint64_t{ticksPerQuarter} / 24 * meter.clocks_per_click();
    return beatTicks * meter.numerator() % clickTicks == 0 ? clickTicks : beatTicks;
}

// The meter's reach: up to the next meter or the song's end.
uint64_t MeterEnd(const TL::Timeline& timeline, size_t m)
{
    const auto& meters = timeline.GetMeters();
    return m + 1 < meters.size() ? meters[m + 1].tick() : timeline.GetEndTickIndex();
}

// The entries of the grid the meters make.
uint64_t CountBarsBeatsToMake(const JsonValue& timeline, const TL::Timeline& result, uint16_t ticksPerQuarter)
{
    const auto& meters = result.GetMeters();
    uint64_t entries = 0;
    for (size_t m = 0; m < meters.size(); ++m) {
        if (ticksPerQuarter * 4u % meters[m].denominator() != 0)
            timeline.Member("meters").Elements()[m].Member("denominator").Fail(
                "a beat is not a whole number of ticks at " + std::to_string(ticksPerQuarter) +
                " ticks per quarter note; give \"barsBeats\"");
        const uint64_t step = MadeStepTicks(meters[m], ticksPerQuarter);
        entries += (MeterEnd(result, m) - meters[m].tick() + step - 1) / step;
    }
    return entries;
}

// Takes the written bars and beats set aside, with the checks the tree's entries get.
void TakeBarsBeats(TL::TimelineSequence<TL::BarsBeats>& setAside, TL::Timeline& result)
{
    int64_t previous = -1;
    for (const TL::BarsBeats& entry : setAside) {
        const int64_t tick = entry.tick();
        if (tick < result.GetStartTickIndex() || tick > result.GetEndTickIndex() || tick <= previous)
            throw std::runtime_error("written bars and beats out of the song or out of order");
        previous = tick;
    }
    result.GetBarsBeats() = std::move(setAside);
}

} // namespace

void MakeBarsBeats(TL::Timeline& timeline, uint16_t ticksPerQuarter)
{
    const auto& meters = timeline.GetMeters();
    unsigned bar = 1;
    for (size_t m = 0; m < meters.size(); ++m) {
        const TL::Meter& meter = meters[m];
        const uint64_t step = MadeStepTicks(meter, ticksPerQuarter);
        const uint64_t perBar = ticksPerQuarter * 4u / meter.denominator() * meter.numerator() / step;
        const uint64_t end = MeterEnd(timeline, m);
        for (uint64_t tick = meter.tick(); tick < end; ++bar) {
            for (uint64_t beat = 1; beat <= perBar && tick < end; ++beat, tick += step)
                timeline.GetBarsBeats().push_back(
                    TL::BarsBeats(static_cast<uint32_t>(tick), std::to_string(bar), static_cast<int>(beat)));
        }
    }
}

ReadTimelineResult ReadTimeline(const vell::JsonValue& timeline, uint16_t ticksPerQuarter, uint64_t showEntries,
                                TL::TimelineSequence<TL::BarsBeats>* setAside)
{
    ReadTimelineResult read;
    TL::Timeline& result = read.timeline;
    result.SetStartTickIndex(static_cast<uint32_t>(timeline.Member("start").Integer(0, kMaxTick)));
    const JsonValue end = timeline.Member("end");
    result.SetEndTickIndex(static_cast<uint32_t>(end.Integer(0, kMaxTick)));
    if (result.GetEndTickIndex() < result.GetStartTickIndex())
        end.Fail("is before start (" + std::to_string(result.GetStartTickIndex()) + ")");
    result.SetAudioStartTickIndex(static_cast<uint32_t>(timeline.Member("audioStart").Integer(0, kMaxTick)));
    const JsonValue audioEnd = timeline.Member("audioEnd");
    result.SetAudioEndTickIndex(static_cast<uint32_t>(audioEnd.Integer(0, kMaxTick)));
    if (result.GetAudioEndTickIndex() < result.GetAudioStartTickIndex())
        audioEnd.Fail("is before audioStart (" + std::to_string(result.GetAudioStartTickIndex()) + ")");

    ReadSequence(timeline, "tempos", result, false, [&](const JsonValue& element, uint32_t tick) {
        const JsonValue bpm = element.Member("bpm");
        if (!(bpm.Number() >= kSlowestBpm && bpm.Number() <= kFastestBpm))
            bpm.Fail("must be 1 to 1000 beats per minute");
        result.GetTempos().push_back(TL::Tempo(tick, bpm.Number()));
    });
    RequireAtStart(timeline, "tempos", result.GetTempos(), result.GetStartTickIndex(), "a tempo");
    RequireBoundedLength(timeline, result, ticksPerQuarter);

    ReadSequence(timeline, "keys", result, false, [&](const JsonValue& element, uint32_t tick) {
        const int sharps = static_cast<int>(element.Member("sharps").Integer(-7, 7));
        result.GetKeys().push_back(TL::Key(tick, sharps, element.Member("minor").Bool()));
    });

    ReadSequence(timeline, "meters", result, false, [&](const JsonValue& element, uint32_t tick) {
        const uint8_t numerator = static_cast<uint8_t>(element.Member("numerator").Integer(1, 255));
        const JsonValue denominatorMember = element.Member("denominator");
        const int64_t denominator = denominatorMember.Integer(1, 64);
        uint8_t power = 0;
        while ((int64_t{1} << power) < denominator)
            ++power;
        if ((int64_t{1} << power) != denominator)
            denominatorMember.Fail("must be a power of two from 1 to 64");
        result.GetMeters().push_back(TL::Meter(tick, numerator, power, ReadByte(element, "clocksPerClick", 1, 255, 24),
                                               ReadByte(element, "thirtySecondsPerQuarter", 1, 255, 8)));
    });
    RequireAtStart(timeline, "meters", result.GetMeters(), result.GetStartTickIndex(), "a meter");

    if (setAside != nullptr) {
        RequireRoomFor(timeline.Member("barsBeats"), setAside->size(), showEntries);
        TakeBarsBeats(*setAside, result);
    } else if (timeline.Has("barsBeats")) {
        RequireRoomFor(timeline.Member("barsBeats"), timeline.Member("barsBeats").Elements().size(), showEntries);
        ReadSequence(timeline, "barsBeats", result, true, [&](const JsonValue& element, uint32_t tick) {
            std::string bar = element.Member("bar").String();
            const int beat = static_cast<int>(element.Member("beat").Integer(1, std::numeric_limits<int32_t>::max()));
            result.GetBarsBeats().push_back(TL::BarsBeats(tick, std::move(bar), beat));
        });
    } else {
        read.barsToMake = CountBarsBeatsToMake(timeline, result, ticksPerQuarter);
        RequireRoomFor(timeline.Member("meters"), read.barsToMake, showEntries);
    }

    ReadSequence(timeline, "pages", result, false, [&](const JsonValue& element, uint32_t tick) {
        const auto page = static_cast<uint32_t>(element.Member("page").Integer(1, kMaxTick));
        result.GetPageNums().push_back(TL::PageNum(tick, page));
    });
    return read;
}

} // namespace vell_core_detail
