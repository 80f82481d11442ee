// showtool play --midi-log: the metronome click's strokes where the flow and the tempo
// map put them. The shows' only track plays no note, so every note-on on channel 10 is
// a stroke; the log gives each message's time in microseconds.
#include "ClickShow.h"
#include "ShowtoolRun.h"
#include "TempFolder.h"

#include "vell_core/ChannelEvent.h"
#include "vell_core/Cut.h"
#include "vell_core/Repeat.h"
#include "vell_core/TempoScale.h"
#include "vell_core/Vamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using click_show::kBar;

// The log's times can be trusted to a microsecond; the strokes must lie this close to
// where the tempo map puts them.
constexpr double kTolerance = 0.1e-3;

class FlowLog : public testing::Test {
protected:
    // A message of the log: when it was sent, in seconds, and its bytes as the log
    // writes them ("90 3C 64").
    struct Message {
        double seconds;
        std::string bytes;
    };

    // Plays the song of the show with the change log and returns the messages logged,
    // in the order sent.
    std::vector<Message> Messages(const std::vector<vell_midi::SongDescription>& songs, const CL::ChangeLog& log,
                                  const std::string& song)
    {
        click_show::WriteSongs(folder_.Path().string(), songs, log);
        const std::string midiLog = folder_ / "play.midilog";
        const ShowtoolRun run = Showtool("play " + Quoted(folder_.Path().string()) + " " + song + " --midi-log " +
                                         Quoted(midiLog) + " 2>" + Quoted(folder_ / "errors.txt"));
        EXPECT_EQ(run.status, 0) << run.out << ReadWholeFile(folder_ / "errors.txt");
        std::vector<Message> messages;
        std::istringstream lines(ReadWholeFile(midiLog));
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            long long microseconds = 0;
            fields >> microseconds >> std::ws;
            std::string bytes;
            std::getline(fields, bytes);
            messages.push_back({static_cast<double>(microseconds) * 1e-6, bytes});
        }
        return messages;
    }

    // Plays the song of the show with the change log and returns its strokes' times in seconds.
    std::vector<double> Strokes(const std::vector<vell_midi::SongDescription>& songs, const CL::ChangeLog& log,
                                const std::string& song)
    {
        std::vector<double> strokes;
        for (const Message& message : Messages(songs, log, song)) {
            if (message.bytes.rfind("99 ", 0) == 0 && message.bytes.substr(message.bytes.size() - 2) != "00")
                strokes.push_back(message.seconds);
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

// A tempo change inside a MIDI clock (20 ticks), written there or reached off the grid
// after a loop whose ends have different remainders: every stroke within 0.1 ms of the
// tempo map. The times are written down from the tempo maps.
struct OffGridTempo {
    const char* name;
    uint32_t end;
    TL::Meter meter;
    std::vector<TL::Tempo> tempos;
    std::optional<std::pair<uint32_t, uint32_t>> repeatTwice;
    std::vector<Run> runs;
    size_t strokes;
};

TEST_F(FlowLog, ATempoChangeInsideAClockActsAtItsTick)
{
    const std::vector<OffGridTempo> cases = {
        // Back from 14190 to 10360 at 14.78125 s: the second pass's clocks start at
        // ticks ending in 10, and the change at 23040 lies in the middle of one.
        {"Repeat10360To14190TwiceThen60At23040",
         16 * kBar,
         TL::Meter(0, 4, 2),
         {TL::Tempo(0, 120), TL::Tempo(23040, 60)},
         std::make_pair(10360u, 14190u),
         {{0, 0.0, 0.5}, {30, 14.98958333, 0.5}, {56, 27.98958333, 1.0}},
         72},
        // Tick 11520 at 24 s; back from 14410 (27.01041667 s) into the slow bars before
        // the change, which the second pass meets 10 ticks into a clock.
        {"At60Then120At11520Repeat10560To14410Twice",
         16 * kBar,
         TL::Meter(0, 4, 2),
         {TL::Tempo(0, 60), TL::Tempo(11520, 120)},
         std::make_pair(10560u, 14410u),
         {{0, 0.0, 1.0}, {24, 24.0, 0.5}, {31, 27.01041667, 1.0}, {33, 29.01041667, 0.5}},
         73},
        // 7690 at 8.01041667 s, 12007 at 14.75572917 s (80 beats a minute between).
        {"120Then80At7690Then150At12007",
         16 * kBar,
         TL::Meter(0, 4, 2),
         {TL::Tempo(0, 120), TL::Tempo(7690, 80), TL::Tempo(12007, 150)},
         std::nullopt,
         {{0, 0.0, 0.5}, {17, 8.74479167, 0.75}, {26, 15.14989583, 0.4}},
         64},
        // 3/4: back from 4310 (5.3875 s) to 1440; the second pass reaches 5760 at
        // 10.7875 s and 12000 at 16.35892857 s, 10 ticks into a clock each.
        {"ThreeFour100Then140At5760Then84At12000Repeat1440To4310Twice",
         12 * click_show::kCompoundBar,
         TL::Meter(0, 3, 2),
         {TL::Tempo(0, 100), TL::Tempo(5760, 140), TL::Tempo(12000, 84)},
         std::make_pair(1440u, 4310u),
         {{0, 0.0, 0.6}, {9, 5.3875, 0.6}, {18, 10.7875, 0.42857143}, {31, 16.35892857, 0.71428571}},
         42},
    };
    for (const OffGridTempo& c : cases) {
        SCOPED_TRACE(c.name);
        CL::ChangeLog log = click_show::EmptyLog({"1"});
        if (c.repeatTwice)
            log.GetSongLog("1").Add(CL::Repeat(c.repeatTwice->first, c.repeatTwice->second, 2));
        ExpectOnTheTempoMap(Strokes({click_show::Song("1", c.end, c.meter, c.tempos)}, log, "1"), c.runs,
                            c.strokes);
    }
}

// A song of 24 bars of 4/4 with tempo changes and tempo-scale edits at ticks drawn from
// a seeded generator, and two repeats whose ends have different remainders on the
// 20-tick clock grid. The strokes' times are summed here tick by tick along the ticks
// the flow plays, from the tempo map and the edits.
class SeededTempoMap {
public:
    static constexpr uint32_t kEnd = 24 * kBar;

    explicit SeededTempoMap(unsigned seed) : random_(seed)
    {
        tempos_.push_back(TL::Tempo(0, Draw(60, 160)));
        for (uint32_t from : {2000u, 9000u, 17000u, 26000u, 35000u})
            tempos_.push_back(TL::Tempo(Draw(from, from + 6000), Draw(60, 160)));
        const float scales[] = {0.75f, 1.25f, 1.5f, 0.625f};
        for (uint32_t from : {3000u, 15000u, 30000u}) {
            const uint32_t start = Draw(from, from + 4000);
            scales_.push_back({start, start + Draw(1500, 6000), scales[Draw(0, 3)]});
        }
        // The first repeat in bars 3 to 9, the second in bars 12 to 19; the ends' remainders differ.
        for (const auto& [from, passes] : {std::make_pair(3 * kBar, 2u), std::make_pair(12 * kBar, 3u)}) {
            const uint32_t start = Draw(from, from + kBar);
            uint32_t end = Draw(start + 2 * kBar, start + 4 * kBar);
            if (end % 20 == start % 20)
                end += 7;
            repeats_.push_back({start, end, passes});
        }
    }

    vell_midi::SongDescription Song() const
    {
        return click_show::Song("1", kEnd, TL::Meter(0, 4, 2), tempos_);
    }

    CL::ChangeLog Log() const
    {
        CL::ChangeLog log = click_show::EmptyLog({"1"});
        for (const Scale& scale : scales_)
            log.GetSongLog("1").Add(CL::TempoScale(scale.start, scale.end, scale.value));
        for (const Loop& repeat : repeats_)
            log.GetSongLog("1").Add(CL::Repeat(repeat.start, repeat.end, static_cast<int>(repeat.passes)));
        return log;
    }

    // A stroke on every quarter note the flow plays, at the seconds it has taken so far.
    std::vector<double> Strokes() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> played; // [from, to) in the order played
        uint32_t from = 0;
        for (const Loop& repeat : repeats_) {
            played.emplace_back(from, repeat.end);
            for (unsigned pass = 1; pass < repeat.passes; ++pass)
                played.emplace_back(repeat.start, repeat.end);
            from = repeat.end;
        }
        played.emplace_back(from, kEnd);
        std::vector<double> strokes;
        double seconds = 0.0;
        for (const auto& [first, end] : played) {
            for (uint32_t tick = first; tick < end; ++tick) {
                if (tick % click_show::kTicksPerQuarter == 0)
                    strokes.push_back(seconds);
                seconds += 60.0 / (click_show::kTicksPerQuarter * BeatsPerMinuteAt(tick));
            }
        }
        return strokes;
    }

    std::string Describe() const
    {
        std::ostringstream text;
        for (const TL::Tempo& tempo : tempos_)
            text << "tempo " << tempo.bpm() << " at " << tempo.tick() << "; ";
        for (const Scale& scale : scales_)
            text << "scale " << scale.value << " " << scale.start << "-" << scale.end << "; ";
        for (const Loop& repeat : repeats_)
            text << "repeat x" << repeat.passes << " " << repeat.start << "-" << repeat.end << "; ";
        return text.str();
    }

private:
    struct Scale {
        uint32_t start;
        uint32_t end;
        float value;
    };
    struct Loop {
        uint32_t start;
        uint32_t end;
        unsigned passes;
    };

    uint32_t Draw(uint32_t low, uint32_t high) { return std::uniform_int_distribution<uint32_t>(low, high)(random_); }

    double BeatsPerMinuteAt(uint32_t tick) const
    {
        double bpm = 0.0;
        for (const TL::Tempo& tempo : tempos_) {
            if (tempo.tick() <= tick)
                bpm = tempo.bpm();
        }
        for (const Scale& scale : scales_) {
            if (scale.start <= tick && tick < scale.end)
                bpm *= scale.value;
        }
        return bpm;
    }

    std::mt19937 random_;
    std::vector<TL::Tempo> tempos_;
    std::vector<Scale> scales_;
    std::vector<Loop> repeats_;
};

TEST_F(FlowLog, EveryStrokeLiesOnASeededTempoMapWithLoopsOffTheGrid)
{
    const SeededTempoMap map(77);
    SCOPED_TRACE(map.Describe());
    const std::vector<double> expected = map.Strokes();
    const std::vector<double> strokes = Strokes({map.Song()}, map.Log(), "1");
    ASSERT_EQ(strokes.size(), expected.size());
    for (size_t k = 0; k < strokes.size(); ++k)
        EXPECT_NEAR(strokes[k], expected[k], kTolerance) << "stroke " << k;
}

// Song "1" (4/4, 480 ticks a quarter note) runs attacca into song "2": 2 bars of 4/4 at
// 90 beats a minute, a stroke every 2/3 s from its first tick. The song's end ends the
// last clock of song "1" wherever the clocks fall, as a loop's end does: song "2" starts
// at the end's time on the tempo map. The times are written down from the tempo maps;
// a tick lasts 1/960 s at 120 beats a minute.
struct Seam {
    const char* name;
    uint32_t end;
    std::vector<TL::Tempo> tempos;
    void (*edit)(CL::SongLog&);
    size_t strokes;    // of song "1"
    double lastStroke; // of song "1"
    double next;       // song "2" starts
};

void ExpectSeam(const std::vector<double>& strokes, const Seam& seam)
{
    constexpr size_t kNextStrokes = 8;
    ASSERT_EQ(strokes.size(), seam.strokes + kNextStrokes);
    EXPECT_NEAR(strokes[seam.strokes - 1], seam.lastStroke, kTolerance) << "the last stroke of song 1";
    for (size_t k = 0; k < kNextStrokes; ++k)
        EXPECT_NEAR(strokes[seam.strokes + k], seam.next + static_cast<double>(k) * 2.0 / 3.0, kTolerance)
            << "stroke " << k << " of song 2";
}

CL::ChangeLog AttaccaLog()
{
    CL::ChangeLog log = click_show::EmptyLog();
    log.GetSongLog("1").SetAttacca(CL::SongLog::kAttacca);
    return log;
}

TEST_F(FlowLog, TheNextSongStartsAtTheEndsTimeOnTheTempoMap)
{
    const std::vector<Seam> cases = {
        // 15360 + 3840 ticks: 20 s.
        {"RepeatOnTheGridTwice", 8 * kBar, {TL::Tempo(0, 120)},
         [](CL::SongLog& log) { log.Add(CL::Repeat(4800, 8640, 2)); }, 40, 19.5, 20.0},
        // 15360 + 3846 ticks: 20.00625 s; every clock after the repeat 6 ticks off the grid.
        {"Repeat4807To8653Twice", 8 * kBar, {TL::Tempo(0, 120)},
         [](CL::SongLog& log) { log.Add(CL::Repeat(4807, 8653, 2)); }, 40, 19.50625, 20.00625},
        // 15347 ticks: 15.98645833 s; the stroke at 4800 is cut.
        {"Cut4800To4813", 8 * kBar, {TL::Tempo(0, 120)}, [](CL::SongLog& log) { log.Add(CL::Cut(4800, 4813)); },
         31, 15.48645833, 15.98645833},
        // 15341 ticks of 1/320 s: 47.940625 s.
        {"Cut4800To4819At40", 8 * kBar, {TL::Tempo(0, 40)}, [](CL::SongLog& log) { log.Add(CL::Cut(4800, 4819)); },
         31, 46.440625, 47.940625},
        // 19203 ticks at 120 (20.003125 s), then the last 3 at 60 (6.25 ms), inside the last clock.
        {"Repeat4807To8653TwiceThen60At15357", 8 * kBar, {TL::Tempo(0, 120), TL::Tempo(15357, 60)},
         [](CL::SongLog& log) { log.Add(CL::Repeat(4807, 8653, 2)); }, 40, 19.50625, 20.009375},
        // Clocks on the grid, the end off it: 15353 ticks, 15.99270833 s.
        {"EndAt15353", 15353, {TL::Tempo(0, 120)}, [](CL::SongLog&) {}, 32, 15.5, 15.99270833},
        // The second pass ends at the song's end: 15353 + 1906 ticks, 17.978125 s; its
        // last stroke (14880) 473 ticks before.
        {"Repeat13447To15353TwiceToTheEnd", 15353, {TL::Tempo(0, 120)},
         [](CL::SongLog& log) { log.Add(CL::Repeat(13447, 15353, 2)); }, 35, 17.48541667, 17.978125},
        // A vamp of two passes whose start is a tempo-scale edge (150 beats a minute up to
        // 7687) and whose end a tempo change (to 80): 4807 ticks at 120 (5.00729167 s),
        // each pass 2880 ticks at 150 (2.4 s) and 966 at 120 (1.00625 s), then 6707 at 80
        // (10.4796875 s): 22.29947917 s; the last stroke 480 ticks (0.75 s) before.
        {"Vamp4807To8653TwiceScaledFromItsStartThen80AtItsEnd", 8 * kBar,
         {TL::Tempo(0, 120), TL::Tempo(8653, 80)},
         [](CL::SongLog& log) {
             log.Add(CL::Vamp(4807, 8653, 2));
             log.Add(CL::TempoScale(4807, 7687, 1.25f));
         },
         40, 21.54947917, 22.29947917},
        // A cut whose start ends a tempo scale (75 beats a minute from 2000) and whose
        // end is a tempo change (to 140), the song's end off the grid: 2000 ticks at 100
        // (2.5 s), 2813 at 75 (4.68833333 s), 8626 at 140 (7.70178571 s): 14.89011905 s;
        // the last stroke (14880) 473 ticks (0.42232143 s) before.
        {"Cut4813To6727From75To140EndAt15353", 15353, {TL::Tempo(0, 100), TL::Tempo(6727, 140)},
         [](CL::SongLog& log) {
             log.Add(CL::Cut(4813, 6727));
             log.Add(CL::TempoScale(2000, 4813, 0.75f));
         },
         28, 14.46779762, 14.89011905},
    };
    const vell_midi::SongDescription next = click_show::Song("2", 2 * kBar, TL::Meter(0, 4, 2), {TL::Tempo(0, 90)});
    for (const Seam& seam : cases) {
        SCOPED_TRACE(seam.name);
        CL::ChangeLog log = AttaccaLog();
        seam.edit(log.GetSongLog("1"));
        const vell_midi::SongDescription first = click_show::Song("1", seam.end, TL::Meter(0, 4, 2), seam.tempos);
        ExpectSeam(Strokes({first, next}, log, "1"), seam);
    }
}

// Song "1" ends at 15353, off the clock grid (20 ticks), at 120 beats a minute: its
// last clock holds 13 ticks, and every note message before the end sounds at its tick,
// whether song "2" follows attacca or the play stops at the end.
TEST_F(FlowLog, EveryNoteBeforeASongsEndOffTheGridSoundsAtItsTick)
{
    const std::vector<vell_midi::ChannelEvent> notes = {
        {15000, 0x90, 0x3C, 0x64}, {15330, 0x90, 0x3E, 0x64}, {15341, 0x80, 0x3C, 0x40}, {15341, 0x90, 0x40, 0x64},
        {15345, 0x80, 0x3E, 0x40}, {15345, 0x90, 0x41, 0x64}, {15352, 0x80, 0x40, 0x40}, {15352, 0x80, 0x41, 0x40}};
    // At tick / 960 s.
    const std::vector<std::pair<double, std::string>> expected = {
        {15.625, "90 3C 64"},      {15.96875, "90 3E 64"},    {15.98020833, "80 3C 40"}, {15.98020833, "90 40 64"},
        {15.984375, "80 3E 40"},   {15.984375, "90 41 64"},   {15.99166667, "80 40 40"}, {15.99166667, "80 41 40"}};
    vell_midi::SongDescription first = click_show::Song("1", 15353, TL::Meter(0, 4, 2));
    first.voiceTracks.push_back({0, "Piano", 0, false, notes});
    const vell_midi::SongDescription next = click_show::Song("2", 2 * kBar, TL::Meter(0, 4, 2), {TL::Tempo(0, 90)});
    for (const bool attacca : {true, false}) {
        SCOPED_TRACE(attacca ? "attacca" : "stop at the end");
        const std::vector<Message> messages =
            Messages({first, next}, attacca ? AttaccaLog() : click_show::EmptyLog(), "1");
        std::vector<std::pair<double, std::string>> played;
        for (const Message& message : messages) {
            if (message.bytes.size() == 8 && (message.bytes.rfind("90 ", 0) == 0 || message.bytes.rfind("80 ", 0) == 0))
                played.emplace_back(message.seconds, message.bytes);
        }
        EXPECT_EQ(played.size(), expected.size());
        for (size_t k = 0; k < std::min(played.size(), expected.size()); ++k) {
            EXPECT_EQ(played[k].second, expected[k].second) << "message " << k;
            EXPECT_NEAR(played[k].first, expected[k].first, kTolerance) << "message " << k;
        }
    }
}

} // namespace
