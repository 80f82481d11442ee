#include "EditsFixture.h"
#include "FacadeFixture.h"

#include "vell_core/ShowData.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<uint32_t> Ticks(const TL::TimelineSequence<TL::Tempo>& tempos)
{
    std::vector<uint32_t> ticks;
    for (const TL::Tempo& tempo : tempos)
        ticks.push_back(tempo.tick());
    return ticks;
}

// Song "1" of the fixture: a beat every 960 ticks, and from 4800 to 6720 an eighth-note
// click, which puts an entry every 480 ticks there and numbers bar 2 on to beat 6.
using EditsBarsFixture = EditsFixture;

TEST_F(EditsBarsFixture, TheNearestBarBeatAndTheShiftToTheNext)
{
    struct Case {
        uint32_t tick;
        bool clickAdjusted;
        bool nearest;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {5040, true, true, "0002:03"},   // halfway between 4800 and 5280: the later
        {5040, true, false, "0002:02"},  // or the one before
        {5280, false, true, "0002:03"},  // halfway between written 4800 and 5760
        {5280, false, false, "0002:02"},
        {5279, true, true, "0002:03"},
        {5280, true, false, "0002:03"},  // exactly on an entry
        {4900, true, true, "0002:02"},
        {23000, true, true, "0006:04"},  // after the last entry: the last
        {23000, true, false, "0006:04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tick) + (c.clickAdjusted ? " adjusted" : " written") +
                     (c.nearest ? " nearest" : " left"));
        EXPECT_EQ(facade_->GetBarBeatByTick(c.tick, c.clickAdjusted, c.nearest).as_string(), c.expected);
    }
    EXPECT_EQ(facade_->GetBarBeatByTick(5040).tick(), 5280u);
    EXPECT_EQ(facade_->GetBarBeatLeftByTick(5040).tick(), 4800u);

    EXPECT_EQ(facade_->GetAvailableShiftAfterBarBeat(5180, true), 99u);
    EXPECT_EQ(facade_->GetAvailableShiftAfterBarBeat(5180, false), 579u);
    EXPECT_EQ(facade_->GetAvailableShiftAfterBarBeat(22080, true), 0u);
    EXPECT_EQ(facade_->GetAvailableShiftAfterBarBeat(30000, true), 0u);

    EXPECT_EQ(facade_->GetBarString(6720), "0002:06");
    EXPECT_EQ(facade_->GetBarString("2", 6720), "0002:04");
}

TEST_F(EditsBarsFixture, GridsWrittenAndAsClicked)
{
    const vell_midi::ShowData& showData = facade_->GetShowData();
    const auto written = showData.GetSongData("1").GetTimeline().GetBarsBeats();
    EXPECT_EQ(facade_->GetBarsBeats("1", false), written);
    EXPECT_EQ(facade_->GetBarsBeats("1"), facade_->GetBarsBeats("1", true));
    EXPECT_EQ(facade_->GetBarsBeats("1").size(), written.size() + 2);
    // Song 10's clicks come to a step of 0 ticks: its grid is the written one.
    EXPECT_EQ(facade_->GetBarsBeats("10"), showData.GetSongData("10").GetTimeline().GetBarsBeats());
    EXPECT_THROW(facade_->GetBarsBeats("7"), std::out_of_range);
}

TEST_F(EditsBarsFixture, ClickValuesInAndOutOfAClick)
{
    struct Case {
        uint32_t tick;
        int value;
    };
    for (const Case& c : std::vector<Case>{{4799, 8}, {4800, 4}, {6719, 4}, {6720, 8}, {20000, 8}})
        EXPECT_EQ(facade_->GetClickValueAt(c.tick), c.value) << c.tick;
    EXPECT_EQ(facade_->GetClickValues(4800, 6720), (std::vector<int>{2, 4, 8, 16, 32}));
}

// Songs built for the tempo list and the ends of the grid.
class TimelineFixture : public FacadeFixture {
protected:
    TimelineFixture()
        : FacadeFixture({
              TestShow::Song{"1", 0, 3840, {}, {}, {TL::Tempo(0, 120), TL::Tempo(1000, 100), TL::Tempo(2000, 90)}},
              TestShow::Song{"2", 0, 7680, {}, {}, {TL::Tempo(0, 120), TL::Tempo(1000, 100), TL::Tempo(2000, 90)}},
              TestShow::Song{"3",
                             0,
                             11520,
                             {},
                             {},
                             {TL::Tempo(0, 120), TL::Tempo(1000, 100), TL::Tempo(2000, 90), TL::Tempo(5000, 80)}},
              // No bar/beat entries: the song ends where it starts.
              TestShow::Song{"4", 0, 0},
              // 6/8 from 960, counting dotted quarters: (36 × 8) / 24 = 12.
              TestShow::Song{"5", 960, 8640, {}, {}, {}, {TL::Meter(960, 6, 3, 36, 8)}},
          })
    {
        Open();
    }
};

TEST_F(TimelineFixture, TheTempoListKeepsTheFirstAndLastChangeOfEachBarButTheLast)
{
    struct Case {
        std::string song;
        std::vector<uint32_t> tempos;
    };
    const std::vector<Case> cases = {
        {"1", {0, 1000, 2000}}, // one bar: all
        {"2", {0}},             // two bars: the first change of the first
        {"3", {0, 2000, 5000}}, // the first and third of bar 1, the one of bar 2
        {"4", {0}},             // no bars: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song);
        facade_->LoadSong(c.song);
        const TL::Timeline& full = facade_->GetShowData().GetSongData(c.song).GetTimeline();
        const TL::Timeline timeline = facade_->GetTimeline();
        EXPECT_EQ(Ticks(timeline.GetTempos()), c.tempos);
        EXPECT_EQ(timeline.GetBarsBeats(), full.GetBarsBeats());
        EXPECT_EQ(timeline.GetMeters(), full.GetMeters());
        EXPECT_EQ(timeline.GetKeys(), full.GetKeys());
    }
}

TEST_F(TimelineFixture, TheEndsOfTheGrid)
{
    facade_->LoadSong("4");
    try {
        facade_->GetBarBeatByTick(0);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "No bars and beats in song 4");
    }
    EXPECT_EQ(facade_->GetAvailableShiftAfterBarBeat(0, true), 0u);

    facade_->LoadSong("5");
    EXPECT_EQ(facade_->GetBarBeatByTick(0, true, true).tick(), 960u);
    EXPECT_EQ(facade_->GetBarBeatByTick(0, false, false).tick(), 960u);
    EXPECT_EQ(facade_->GetClickValueAt(0), 12);
    EXPECT_EQ(facade_->GetClickValueAt(2000), 12);
    EXPECT_EQ(facade_->GetClickValues(0, 960), (std::vector<int>{2, 3, 4, 6, 8, 12, 24}));
}

} // namespace
