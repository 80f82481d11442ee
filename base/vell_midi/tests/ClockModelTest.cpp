// The position model's MIDI clock operations.
#include "vell_midi/HowToPlayWithMidiClock.h"

#include "vell_core/SongLog.h"
#include "vell_core/Timeline.h"

#include <gtest/gtest.h>

using vell_midi::HowToPlayWithMidiClock;
using vell_midi::UserControls;

namespace {

// At 24 clocks a quarter and 120 quarters a minute this is 60 / 2880, about 0.0208333 seconds from
// one clock to the next.
constexpr double kClockTimeAt120 = 60.0 / (24 * 120.0);

// 960 ticks per quarter (40 per clock) from tick 960: 4/4 at 120 bpm, 60 bpm from 4800,
// 6/8 (36 clocks per click) from 8640; an eighth-note click from 2880, a click of 0 from
// 4000 and a transposition of +2 from 4800 to 8640.
class ClockModel : public ::testing::Test {
protected:
    ClockModel()
    {
        TL::Timeline timeline;
        timeline.SetStartTickIndex(960);
        timeline.SetEndTickIndex(11520);
        timeline.GetMeters() = {TL::Meter(960, 4, 2), TL::Meter(8640, 6, 3, 36, 8)};
        timeline.GetTempos() = {TL::Tempo(960, 120), TL::Tempo(4800, 60)};
        CL::SongLog log("1");
        log.Add(CL::Click(2880, 4000, 4));
        log.Add(CL::Click(4000, 4800, 0));
        log.Add(CL::Transpose(4800, 8640, 2));
        model_.Load(log, timeline, 960);
    }

    // Stands before model_ because model_ is built from it: members are constructed in the order
    // declared and destroyed in reverse.
    UserControls controls_;
    HowToPlayWithMidiClock model_{controls_};
};

TEST_F(ClockModel, GridAndClockNumbers)
{
    struct Case {
        uint32_t tick;
        bool onGrid;
        uint32_t next;
        int clockNumber;
    };
    // The grid has a line every 40 ticks and passes through 960. Tick 1001 therefore moves up to
    // 1040, while its clock number rounds down: (1001 - 960) / 40 is 1. Tick 0 is on the grid too,
    // 24 clocks before the start, yet ticks before the start have the number 0, not a negative
    // one.
    const Case cases[] = {
        {1000, true, 1000, 1}, {1001, false, 1040, 1}, {1039, false, 1040, 1}, {0, true, 0, 0},
        {959, false, 960, 0},  {960, true, 960, 0},    {2000, true, 2000, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        EXPECT_EQ(model_.GetNextClockTickIndex(c.tick), std::make_pair(c.onGrid, c.next));
        EXPECT_EQ(model_.GetClockNumberAtTickIndex(c.tick), c.clockNumber);
    }
    model_.MoveToTickIndex(2000);
    EXPECT_EQ(model_.GetClockNumber(), 26);
}

TEST_F(ClockModel, ClocksPerClickFromClickEditOrMeter)
{
    // In order: the 4/4 meter, the eighth-note click, the click of 0 that hands back to the meter,
    // and the 6/8 meter.
    const std::pair<uint32_t, int> cases[] = {{1000, 24}, {2880, 12}, {4000, 24}, {9000, 36}};
    for (const auto& [tick, clocks] : cases) {
        SCOPED_TRACE(tick);
        EXPECT_EQ(model_.GetClocksPerClickAtTickIndex(tick), clocks);
    }
    model_.MoveToTickIndex(3000);
    EXPECT_EQ(model_.GetClocksPerClick(), 12);
    EXPECT_EQ(model_.GetLastSeekClocksPerClick(), 12);
    model_.AdvanceToTickIndex(9000);
    EXPECT_EQ(model_.GetClocksPerClick(), 36);
    // An advance leaves the last-seek value alone; only the move to 3000 set it.
    EXPECT_EQ(model_.GetLastSeekClocksPerClick(), 12);
}

TEST_F(ClockModel, ClockTimeFollowsTheUserTempoScaleAtOnce)
{
    model_.MoveToTickIndex(1000);
    EXPECT_NEAR(model_.GetClockTime(), 0.0208333, 1e-7);
    controls_.SetTempoScale(1.5);
    // The scale divides the clock time at once, whereas GetTempo keeps 120 until UpdateClockTime
    // takes the scale in.
    EXPECT_NEAR(model_.GetClockTime(), kClockTimeAt120 * 2 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(model_.GetLastSeekClockTime(), kClockTimeAt120);
    EXPECT_DOUBLE_EQ(model_.GetTempo(), 120.0);
    model_.UpdateClockTime();
    EXPECT_DOUBLE_EQ(model_.GetTempo(), 180.0);
}

TEST_F(ClockModel, CaesuraResumesWithTheTempoAtItsTick)
{
    model_.MoveToTickIndex(1000);
    // The model stays at tick 1000; the answer is for the tick asked about, where 60 bpm doubles
    // the clock time.
    EXPECT_EQ(model_.GetCaesuraResumeParams(5000), std::make_pair(kClockTimeAt120 * 2, 24));
    controls_.SetTempoScale(2.0);
    EXPECT_EQ(model_.GetCaesuraResumeParams(3000), std::make_pair(kClockTimeAt120 / 2, 12));
}

TEST_F(ClockModel, TranspositionPairAcrossAdvancesAndSeeks)
{
    model_.MoveToTickIndex(1000);
    controls_.SetTransposition(1);
    EXPECT_EQ(model_.GetTranspositionValue(), 1);
    // The second number is the transposition at the call before, so asking twice without a change
    // gives equal numbers.
    EXPECT_EQ(model_.GetTranspositionPair(), std::make_pair(1, 0));
    EXPECT_EQ(model_.GetTranspositionPair(), std::make_pair(1, 1));
    model_.AdvanceToTickIndex(5000);
    // The operator's 1 and the song's 2 add up to 3.
    EXPECT_EQ(model_.GetTranspositionPair(), std::make_pair(3, 1));
    // A seek counts as a call at its tick.
    model_.MoveToTickIndex(2000);
    model_.AdvanceToTickIndex(4800);
    // The seek to 2000 set the earlier value back to 1; without it the pair would be (3, 3).
    EXPECT_EQ(model_.GetTranspositionPair(), std::make_pair(3, 1));
}

} // namespace
