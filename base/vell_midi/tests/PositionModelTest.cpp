/*
 * Checks the playing position that HowToPlay derives from a song's timeline, its change log and
 * the user's controls. One small song, built by SongTimeline and SongEvents, serves nearly every
 * test, so a changed tick there shifts the expected values in several of them. A model is built on
 * a UserControls it goes on reading, then loaded, then taken to a tick; only after that do its
 * getters and its Take... flags tell about that tick. The last two tests check the tempo and
 * transposition controls and the spelling of key names by themselves.
 */
#include "TempFolder.h"
#include "TransposedKeyName.h"

#include "vell_midi/HowToPlay.h"

#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/ChangeLog.h"
#include "vell_core/CreateChangeLog.h"
#include "vell_core/Timeline.h"

#include <gtest/gtest.h>

#include <limits>

using vell_midi::HowToPlay;
using vell_midi::UserControls;

namespace {

// A song at 960 ticks per quarter: a pickup beat, two bars of 4/4 at 120 and then
// 60 bpm, a bar of 6/8 (clocks per click 36) in Gb major; pages from bar 1; an
// eighth-note click over beats 3 and 4 of bar 1, a transposition of +2 over bar 2 and
// -12 over the last beat; tempo-scale edits of 3.0 (played as 2.0) over beat 1 and
// 0.5 from the middle of bar 3.
TL::Timeline SongTimeline()
{
    TL::Timeline timeline;
    timeline.SetEndTickIndex(11520);
    timeline.SetTitle("Overture");
    auto& grid = timeline.GetBarsBeats();
    // The pickup is beat 4 of bar 0, so the song has a tick range before the first beat 1.
    grid.push_back({0, "0", 4});
    // Beats 0 to 3 give bar 1 at 960 to 3840, beats 4 to 7 give bar 2 at 4800 to 7680; beat 5, for
    // example, is tick 5760, bar 2, beat 2.
    for (int beat = 0; beat < 8; ++beat)
        grid.push_back({static_cast<uint32_t>(960 + beat * 960), beat < 4 ? "1" : "2", beat % 4 + 1});
    grid.push_back({8640, "3", 1});
    // A beat of this 6/8 bar is a dotted quarter, 1440 ticks: 8640 + 1440 = 10080.
    grid.push_back({10080, "3", 2});
    // The denominator is given as a power of two: 2 stands for 4, 3 for 8.
    timeline.GetMeters() = {TL::Meter(0, 4, 2), TL::Meter(8640, 6, 3, 36, 8)};
    timeline.GetTempos() = {TL::Tempo(0, 120), TL::Tempo(4800, 60)};
    timeline.GetKeys() = {TL::Key(0, 0, false), TL::Key(8640, -6, false)};
    // No page starts before tick 960, which is why page 0 is expected in the pickup.
    timeline.GetPageNums() = {TL::PageNum(960, 1), TL::PageNum(8640, 2)};
    return timeline;
}

CL::SongLog SongEvents()
{
    // The loaded log is looked up by this same name, "1", in the test that goes through a saved
    // change log.
    CL::SongLog log("1");
    log.Add(CL::Marker(960, "Letter A"));
    log.Add(CL::Marker(8640, "Letter B"));
    log.Add(CL::Click(2880, 4800, 4));
    log.Add(CL::Transpose(4800, 8640, 2));
    log.Add(CL::Transpose(10560, 11520, -12));
    log.Add(CL::TempoScale(960, 1920, 3.0f));
    log.Add(CL::TempoScale(9600, 11520, 0.5f));
    return log;
}

// What the model must report at one tick. The click is counted in thirty-second notes: 8 for a
// quarter, 4 for an eighth, 12 for the dotted quarter of the 6/8 bar.
struct Expected {
    uint32_t tick;
    const char* barBeat;
    const char* meter;
    int click;
    const char* key;
    int transposition;
    const char* tempo;
    const char* scale;
    // Before the first marker the expected tick is 0 and the text empty.
    uint32_t markerTick;
    const char* marker;
    uint32_t page;
};

void ExpectValues(const HowToPlay& model, const Expected& e)
{
    // The same rows are checked in three loops, so a failure has to name its tick.
    SCOPED_TRACE("tick " + std::to_string(e.tick));
    EXPECT_EQ(model.GetBarBeatText(), e.barBeat);
    EXPECT_EQ(model.GetMeterText(), e.meter);
    EXPECT_EQ(model.GetClickResolution(), e.click);
    EXPECT_EQ(model.GetKeyText(), e.key);
    EXPECT_EQ(model.GetTransposition(), e.transposition);
    EXPECT_EQ(model.GetTempoText(), e.tempo);
    EXPECT_EQ(model.GetTempoInt(), std::stoi(e.tempo));
    EXPECT_EQ(model.GetTempoScaleText(), e.scale);
    EXPECT_EQ(model.GetMarkerTickIndex(), e.markerTick);
    EXPECT_EQ(model.GetMarkerText(), e.marker);
    EXPECT_EQ(model.GetPageNum(), e.page);
    EXPECT_EQ(model.GetSongTitle(), "Overture");
}

// An edit's end tick no longer belongs to it: at 4800 the eighth-note click is over, at 11520 the
// transposition and the scale are. Tempo is the timeline's times the scale: 120 x 2.0 = 240 at
// 960, 60 x 0.5 = 30 at 9600. Tick 3360, half-way between beats 3 and 4 under the eighth-note
// click, already reads as beat 4, while 9600, past the middle of bar 3's first beat, still reads
// as beat 1. Gb moved by -12 is spelled F#, though the pitch is the same.
const std::vector<Expected> kValues = {
    {0, "0000:04", "4/4", 8, "C", 0, "120", "100%", 0, "", 0},
    {960, "0001:01", "4/4", 8, "C", 0, "240", "200%", 960, "Letter A", 1},
    {2880, "0001:03", "4/4", 4, "C", 0, "120", "100%", 960, "Letter A", 1},
    {3360, "0001:04", "4/4", 4, "C", 0, "120", "100%", 960, "Letter A", 1},
    {4800, "0002:01", "4/4", 8, "D", 2, "60", "100%", 960, "Letter A", 1},
    {9600, "0003:01", "6/8", 12, "Gb", 0, "30", "50%", 8640, "Letter B", 2},
    {10560, "0003:02", "6/8", 12, "F#", -12, "30", "50%", 8640, "Letter B", 2},
    {11520, "0003:02", "6/8", 12, "Gb", 0, "60", "100%", 8640, "Letter B", 2},
};

TEST(HowToPlay, ValuesAtTicksForwardAndBack)
{
    UserControls controls;
    HowToPlay model(controls);
    const CL::SongLog log = SongEvents();
    model.Load(log, SongTimeline(), 960);
    EXPECT_EQ(model.GetTickIndex(), 0u);
    for (const Expected& expected : kValues) {
        model.AdvanceToTickIndex(expected.tick);
        ExpectValues(model, expected);
    }
    // Going back must undo what lies ahead: from 4800 to 3360 the +2 goes, D becomes C again and
    // the eighth-note click returns.
    for (auto it = kValues.rbegin(); it != kValues.rend(); ++it) {
        model.AdvanceToTickIndex(it->tick);
        ExpectValues(model, *it);
    }
    for (const Expected& expected : kValues) {
        model.MoveToTickIndex(expected.tick);
        ExpectValues(model, expected);
    }
}

TEST(HowToPlay, UserControlsCountFromTheNextRecomputationAtTheSameTick)
{
    UserControls controls;
    HowToPlay model(controls);
    model.Load(SongEvents(), SongTimeline(), 960);
    model.AdvanceToTickIndex(960);
    controls.SetTempoScale(1.5);
    controls.SetTransposition(1);
    EXPECT_EQ(model.GetTempoText(), "240");
    // Loading and the first advance left these two flags up; taken here, they can only be up again
    // below because of the user's scale.
    model.TakeTempoChanged();
    model.TakeTempoScaleChanged();

    model.AdvanceToTickIndex(960);
    // The limit of 2.0 applies to the song's edit before the user's scale multiplies it: 120 x 2.0
    // x 1.5 = 360.
    EXPECT_DOUBLE_EQ(model.GetTempo(), 360.0);
    EXPECT_EQ(model.GetTempoScaleText(), "300%");
    EXPECT_EQ(model.GetTransposition(), 1);
    EXPECT_EQ(model.GetKeyText(), "Db");
    EXPECT_TRUE(model.TakeTempoChanged());
    EXPECT_TRUE(model.TakeTempoScaleChanged());
    EXPECT_TRUE(model.TakeTranspositionChanged());
    EXPECT_TRUE(model.TakeKeyChanged());
}

// A user scale far outside what the players reach rounds to the nearest value the texts
// can hold instead of overflowing; NaN gives 0.
TEST(HowToPlay, TempoTextsSaturateForAScaleWithoutBound)
{
    // The tempo text stops at the limits of a 32-bit integer, the percentage at those of a 64-bit
    // one. The last row stays within both: 120 x 1e7 = 1200000000.
    struct Row {
        double scale;
        const char* tempo;
        const char* scale100;
    } rows[] = {
        {1e308, "2147483647", "9223372036854775807%"},
        {std::numeric_limits<double>::infinity(), "2147483647", "9223372036854775807%"},
        {-1e308, "-2147483648", "-9223372036854775808%"},
        {std::numeric_limits<double>::quiet_NaN(), "0", "0%"},
        {1e7, "1200000000", "1000000000%"},
    };
    for (const Row& row : rows) {
        UserControls controls;
        HowToPlay model(controls);
        model.Load(SongEvents(), SongTimeline(), 960);
        controls.SetTempoScale(row.scale);
        // Tick 0 lies before the song's first tempo-scale edit, so the user's scale acts alone.
        // The advance is needed though the tick stays the same, since the scale was set after
        // loading.
        model.AdvanceToTickIndex(0);
        EXPECT_EQ(model.GetTempoText(), row.tempo) << row.scale;
        EXPECT_EQ(model.GetTempoScaleText(), row.scale100) << row.scale;
    }
}

// The change flags, in the order a display takes them.
std::vector<bool> TakeAll(HowToPlay& model)
{
    // A braced list is evaluated from left to right, so the flags are taken in this order, which
    // the columns of Step::changed follow.
    return {model.TakeMarkerChanged(), model.TakeBarChanged(),           model.TakeMeterChanged(),
            model.TakeClickChanged(),  model.TakeTranspositionChanged(), model.TakeKeyChanged(),
            model.TakeTempoScaleChanged(), model.TakeTempoChanged(),    model.TakePageChanged()};
}

TEST(HowToPlay, EachChangeIsReportedOnce)
{
    UserControls controls;
    HowToPlay model(controls);
    model.Load(SongEvents(), SongTimeline(), 960);
    EXPECT_TRUE(model.TakeMarkerAndTitleRequest());
    EXPECT_FALSE(model.TakeMarkerAndTitleRequest());
    // Loading marks every value as changed, so a display starts by drawing them all.
    EXPECT_EQ(TakeAll(model), std::vector<bool>(9, true));
    EXPECT_EQ(TakeAll(model), std::vector<bool>(9, false));

    struct Step {
        uint32_t tick;
        std::vector<bool> changed; // marker bar meter click transposition key scale tempo page
    };
    // Flags compare values, not events passed: at 8640 the tempo stays 60 and the scale 100%, so
    // both are false, while the end of the +2 transposition and the new key raise theirs.
    const std::vector<Step> steps = {
        {960, {true, true, false, false, false, false, true, true, true}},
        {960, {false, false, false, false, false, false, false, false, false}},
        {1000, {false, false, false, false, false, false, false, false, false}},
        {2880, {false, true, false, true, false, false, true, true, false}},
        {4800, {false, true, false, true, true, true, false, true, false}},
        {8640, {true, true, true, true, true, true, false, false, true}},
    };
    for (const Step& step : steps) {
        model.AdvanceToTickIndex(step.tick);
        EXPECT_EQ(TakeAll(model), step.changed) << "tick " << step.tick;
        EXPECT_FALSE(model.TakeMarkerAndTitleRequest()) << "tick " << step.tick;
    }

    // Going back, by either operation, is a move: the marker and title are asked for.
    model.AdvanceToTickIndex(4800);
    EXPECT_TRUE(model.TakeMarkerAndTitleRequest());
    model.MoveToTickIndex(4800);
    EXPECT_TRUE(model.TakeMarkerAndTitleRequest());

    model.MoveToTickIndex(0);
    // Clearing drops only the request; the marker's own change flag, raised by going back before
    // Letter A, stays up.
    model.ClearMarkerAndTitleRequest();
    EXPECT_FALSE(model.TakeMarkerAndTitleRequest());
    EXPECT_TRUE(model.TakeMarkerChanged());
}

TEST(HowToPlay, MeasureStepsAndClockRounding)
{
    UserControls controls;
    HowToPlay model(controls);
    model.Load(SongEvents(), SongTimeline(), 960);
    // The next measure lies strictly after the tick: 960 gives 4800, not itself.
    const std::vector<std::pair<uint32_t, uint32_t>> next = {{0, 960}, {959, 960}, {960, 4800}, {4000, 4800},
                                                             {4800, 8640}};
    for (const auto& [tick, measure] : next)
        EXPECT_EQ(model.GetNextMeasureTickIndex(tick), measure) << tick;
    // The previous measure may start at the tick itself: 4800 gives 4800.
    const std::vector<std::pair<uint32_t, uint32_t>> previous = {{960, 960}, {4799, 960}, {4800, 4800},
                                                                 {11520, 8640}};
    for (const auto& [tick, measure] : previous)
        EXPECT_EQ(model.GetPreviousMeasureTickIndex(tick), measure) << tick;
    // Bar 3 is the last to start, so from 8640 on there is no next measure, although the song runs
    // to 11520.
    EXPECT_THROW(model.GetNextMeasureTickIndex(8640), HowToPlay::SongEnd);
    EXPECT_THROW(model.GetNextMeasureTickIndex(11000), HowToPlay::SongEnd);
    // The pickup has no beat 1 and does not count as a measure to go back to.
    EXPECT_THROW(model.GetPreviousMeasureTickIndex(959), HowToPlay::SongBegin);
    // Callers may also catch SongBegin as a std::runtime_error.
    try {
        model.GetPreviousMeasureTickIndex(0);
        ADD_FAILURE() << "no SongBegin";
    } catch (const std::runtime_error&) {
    }

    // A clock is a 24th of a quarter: 40 ticks at 960 a quarter, and 20 at 480, where 999 goes
    // down to 980.
    EXPECT_EQ(model.RoundDownToNearestClock(1001), 1000u);
    EXPECT_EQ(model.RoundDownToNearestClock(1000), 1000u);
    EXPECT_EQ(model.RoundDownToNearestClock(39), 0u);
    model.Load(SongEvents(), SongTimeline(), 480);
    EXPECT_EQ(model.RoundDownToNearestClock(999), 980u);
}

TEST(HowToPlay, KeepsItsValuesWhenTheChangeLogIsReplaced)
{
    TempFolder folder;
    // Both logs carry the same +3 transposition, so the marker's text is what tells them apart.
    const auto writeLog = [&](const std::string& name, const std::string& marker) {
        CL::ChangeLog log;
        CL::SongLog& song = log.AddSongLog("1");
        song.Add(CL::Marker(960, marker));
        song.Add(CL::Transpose(0, 3840, 3));
        log.Save(folder / name);
        return folder / name;
    };
    const std::string first = writeLog("Show-1.0.logdata", "Letter A");
    const std::string second = writeLog("Show-1.1.logdata", "Replaced");

    UserControls controls;
    HowToPlay model(controls);
    CL::CreateChangeLog(first);
    {
        // The access ends with this block, before the log is replaced; what the model reports
        // later must come from what it kept itself.
        CL::ActiveChangeLogShared access;
        model.Load(access.Get().GetSongLog("1"), SongTimeline(), 960);
    }
    CL::CreateChangeLog(second); // the first log is gone now
    model.AdvanceToTickIndex(1920);
    EXPECT_EQ(model.GetMarkerText(), "Letter A");
    EXPECT_EQ(model.GetTransposition(), 3);
    EXPECT_EQ(model.GetKeyText(), "Eb");
    EXPECT_EQ(model.GetNextMeasureTickIndex(1920), 4800u);
}

TEST(UserControls, TranspositionFlagAndTempoSteps)
{
    UserControls controls;
    EXPECT_EQ(controls.GetTempoScale(), 1.0);
    EXPECT_EQ(controls.GetTransposition(), 0);
    EXPECT_FALSE(controls.GetTranspositionChanged());
    controls.SetTransposition(-3);
    EXPECT_EQ(controls.GetTransposition(), -3);
    EXPECT_TRUE(controls.GetTranspositionChanged());
    // Reading the flag clears it, so one change is seen once.
    EXPECT_FALSE(controls.GetTranspositionChanged());

    controls.SetTempoScale(1.985);
    // Steps are 0.01 and land on whole hundredths: 1.985 goes to 2.0, not 1.995. They stop at 2.0
    // and 0.5, limits SetTempoScale does not impose.
    EXPECT_DOUBLE_EQ(controls.IncreaseTempo(), 2.0);
    EXPECT_DOUBLE_EQ(controls.IncreaseTempo(), 2.0);
    controls.SetTempoScale(0.5);
    EXPECT_DOUBLE_EQ(controls.DecreaseTempo(), 0.5);
    for (int i = 0; i < 30; ++i)
        controls.IncreaseTempo();
    // 0.5 + 30 x 0.01 = 0.8, with no rounding error building up over the steps.
    EXPECT_DOUBLE_EQ(controls.GetTempoScale(), 0.8);
}

TEST(TransposedKeyName, EveryKeySpelledAsTheDisplaySpellsIt)
{
    struct Case {
        int sharps;
        bool minor;
        int halfSteps;
        const char* name;
    };
    // Half steps wrap at the octave: C up 13 is Db. Three sharps in minor is F#m, one half step
    // down Fm. Seven sharps read Db even without a transposition.
    const std::vector<Case> cases = {
        {0, false, 2, "D"},    {0, false, -1, "B"},  {0, false, 13, "Db"}, {-6, false, 12, "F#"},
        {7, false, 0, "Db"},   {-2, false, 1, "B"},  {0, true, 0, "Am"},   {0, true, 1, "Bbm"},
        {3, true, -1, "Fm"},   {-6, true, 1, "Em"}, {1, true, 2, "F#m"},  {4, true, 0, "C#m"},
        {-4, true, 11, "Em"},  {-1, true, 0, "Dm"},  {5, false, 0, "B"},   {-3, true, 6, "F#m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vell_midi::TransposedKeyName(TL::Key(0, c.sharps, c.minor), c.halfSteps), c.name)
            << c.sharps << (c.minor ? "m " : " ") << c.halfSteps;
}

} // namespace
