// showtool play --midi-log: the metronome click's strokes where the flow and the tempo
// map put them. The shows' only track plays no note, so every note-on on channel 10 is
// a stroke; the log gives each message's time in microseconds.
#include "ClickShow.h"
#include "ShowtoolRun.h"
#include "TempFolder.h"

#include "vell_core/Cut.h"
#include "vell_core/Repeat.h"
#include "vell_core/Vamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using click_show::kBar;

// The log's times can be trusted to a microsecond; the strokes must lie this close to
// where the tempo map puts them.
constexpr double kTolerance = 0.1e-3;

class FlowLog : public testing::Test {
protected:
    // Plays the song of the show with the change log and returns its strokes' times in seconds.
    std::vector<double> Strokes(const std::vector<vell_midi::SongDescription>& songs, const CL::ChangeLog& log,
                                const std::string& song)
    {
        click_show::WriteSongs(folder_.Path().string(), songs, log);
        const std::string midiLog = folder_ / "play.midilog";
        const ShowtoolRun run = Showtool("play " + Quoted(folder_.Path().string()) + " " + song + " --midi-log " +
                                         Quoted(midiLog) + " 2>" + Quoted(folder_ / "errors.txt"));
        EXPECT_EQ(run.status, 0) << run.out << ReadWholeFile(folder_ / "errors.txt");
        std::vector<double> strokes;
        std::istringstream lines(ReadWholeFile(midiLog));
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            long long microseconds = 0;
            std::string status;
            std::string key;
            std::string velocity;
            fields >> microseconds >> status >> key >> velocity;
            if (status == "99" && velocity != "00")
                strokes.push_back(static_cast<double>(microseconds) * 1e-6);
        }
        return strokes;
    }

    TempFolder folder_;
};

// A loop in the change log and the strokes it makes of the 16 bars of 4/4 at 120 beats
// a minute (a stroke every 0.5 s; 960 ticks a second): every loop of 8 beats adds 8
// strokes a pass. Ends off the clock grid (20 ticks a clock) are where a drag leaves them.
struct Loop {
    const char* name;
    bool vamp; // else a repeat
    uint32_t start;
    uint32_t end;
    int passes;
    size_t strokes;
    // Every stroke follows the one before by 0.5 s but this one, by `interval`.
    size_t unevenStroke;
    double interval;
};

void PrintTo(const Loop& loop, std::ostream* out)
{
    *out << loop.name;
}

class LoopLog : public FlowLog, public testing::WithParamInterface<Loop> {};

TEST_P(LoopLog, PlaysEveryPassOnTime)
{
    const Loop loop = GetParam();
    CL::ChangeLog log = click_show::EmptyLog({"1"});
    if (loop.vamp)
        log.GetSongLog("1").Add(CL::Vamp(loop.start, loop.end, loop.passes));
    else
        log.GetSongLog("1").Add(CL::Repeat(loop.start, loop.end, loop.passes));
    const std::vector<double> strokes = Strokes({click_show::Song("1", 16 * kBar, TL::Meter(0, 4, 2))}, log, "1");
    ASSERT_EQ(strokes.size(), loop.strokes);
    EXPECT_EQ(strokes.front(), 0.0);
    for (size_t k = 1; k < strokes.size(); ++k) {
        const double interval = k == loop.unevenStroke ? loop.interval : 0.5;
        EXPECT_NEAR(strokes[k] - strokes[k - 1], interval, kTolerance) << "before stroke " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    OnAndOffTheClockGrid, LoopLog,
    testing::Values(Loop{"RepeatBothEndsOffTwice", false, 10350, 14190, 2, 72, 0, 0.0},
                    Loop{"RepeatOnTheGridTwice", false, 10360, 14200, 2, 72, 0, 0.0},
                    Loop{"RepeatBothEndsOffThrice", false, 10350, 14190, 3, 80, 0, 0.0},
                    Loop{"VampBothEndsOffTwice", true, 10350, 14190, 2, 72, 0, 0.0},
                    Loop{"VampBothEndsOffByFiveThrice", true, 10345, 14185, 3, 80, 0, 0.0},
                    // 10 ticks short of 8 beats: from the last stroke of the first pass
                    // (13920) to the loop's end, and from its start to the first stroke
                    // of the second (10560), 470 ticks.
                    Loop{"RepeatEndOffTwice", false, 10360, 14190, 2, 72, 30, 0.48958333},
                    // 10 ticks past a beat: the stroke at the start (10560) sounds in
                    // the clock that holds the end (14400 to 14420), 10 ticks after the
                    // stroke at 14400.
                    Loop{"RepeatFromABeatEndOffTwice", false, 10560, 14410, 2, 73, 31, 0.01041667}),
    [](const testing::TestParamInfo<Loop>& info) { return std::string(info.param.name); });

// Where the tempo map puts a run of strokes, one a beat: the first at `seconds`.
struct Run {
    size_t firstStroke;
    double seconds;
    double beat; // seconds
};

// Each stroke within 0.1 ms of the runs' times, written down from the tempo maps.
void ExpectOnTheTempoMap(const std::vector<double>& strokes, const std::vector<Run>& runs, size_t count)
{
    ASSERT_EQ(strokes.size(), count);
    for (size_t r = 0; r < runs.size(); ++r) {
        const size_t last = r + 1 < runs.size() ? runs[r + 1].firstStroke : count;
        for (size_t k = runs[r].firstStroke; k < last; ++k) {
            const double due = runs[r].seconds + static_cast<double>(k - runs[r].firstStroke) * runs[r].beat;
            EXPECT_NEAR(strokes[k], due, kTolerance) << "stroke " << k;
        }
    }
}

// 12 bars of 3/4: 100 beats a minute, 140 from bar 5 (tick 5760), 84 from bar 9 beat 2
// (tick 12000).
TEST_F(FlowLog, EveryStrokeKeepsTheTempoInForceAtItsClock)
{
    const vell_midi::SongDescription song =
        click_show::Song("1", 12 * click_show::kCompoundBar, TL::Meter(0, 3, 2),
                         {TL::Tempo(0, 100), TL::Tempo(5760, 140), TL::Tempo(12000, 84)});
    ExpectOnTheTempoMap(Strokes({song}, click_show::EmptyLog({"1"}), "1"),
                        {{0, 0.0, 0.6}, {12, 7.2, 0.42857143}, {25, 12.77142857, 0.71428571}}, 36);
}

// 8 bars of 4/4: 60 beats a minute, 90 from bar 3, 150 from bar 5. Bars 2 and 3 twice:
// back from a bar at 90 into one at 60; then a cut from bar 4 to bar 6, from 90 into 150.
TEST_F(FlowLog, AJumpTakesTheTempoOfItsTarget)
{
    const vell_midi::SongDescription song = click_show::Song(
        "1", 8 * kBar, TL::Meter(0, 4, 2), {TL::Tempo(0, 60), TL::Tempo(2 * kBar, 90), TL::Tempo(4 * kBar, 150)});
    CL::ChangeLog log = click_show::EmptyLog({"1"});
    log.GetSongLog("1").Add(CL::Repeat(kBar, 3 * kBar, 2));
    log.GetSongLog("1").Add(CL::Cut(3 * kBar, 5 * kBar));
    ExpectOnTheTempoMap(Strokes({song}, log, "1"),
                        {{0, 0.0, 1.0},
                         {8, 8.0, 0.66666667},
                         {12, 10.66666667, 1.0},
                         {16, 14.66666667, 0.66666667},
                         {20, 17.33333333, 0.4}},
                        32);
}

} // namespace
