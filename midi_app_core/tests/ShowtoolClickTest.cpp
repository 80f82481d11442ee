// showtool renders the metronome click with the song: a stroke on every entry of the
// song's click-adjusted grid, the bell on each bar's first beat, following the flow as
// the notes do. The show's only track plays no note, so every sound is a stroke.
#include "BurstSoundFont.h"
#include "ClickShow.h"
#include "OnsetFinder.h"
#include "ShowtoolRun.h"
#include "TempFolder.h"

#include "vell_core/Caesura.h"
#include "vell_core/Click.h"
#include "vell_core/Cut.h"
#include "vell_core/TempoScale.h"
#include "vell_core/Vamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using click_show::kBar;

constexpr double kRate = 44100.0;
constexpr double kMs = 1e-3;
// Each stroke within a millisecond of its time after one constant latency: the onsets
// less their times lie within 2 ms of each other.
constexpr double kSpread = 2 * kMs;
// Silence this long before a sound makes it a stroke's onset.
constexpr size_t kQuietFrames = 441;

class ClickRender : public testing::Test {
protected:
    // Renders the song with the change log, and returns the onsets' frames. burst: with a
    // sound font whose every key is a 10 ms burst, so that a stroke's onset is exact to
    // the frame whatever rings before it; else with the shipped one.
    std::vector<size_t> Render(const std::string& song, const CL::ChangeLog& log, bool burst,
                               const std::string& options = "")
    {
        click_show::Write(folder_.Path().string(), log);
        std::string prelude;
        if (burst) {
            pcm_test::WriteBurstSoundFont(folder_ / "bursts.sf2");
            prelude = "TESSALY_SOUNDFONT=" + Quoted(folder_ / "bursts.sf2") + " ";
        }
        const std::string wav = folder_ / "click.wav";
        const ShowtoolRun run = Showtool("play " + Quoted(folder_.Path().string()) + " " + song + " --render " +
                                             Quoted(wav) + " " + options + " 2>" + Quoted(folder_ / "errors.txt"),
                                         prelude);
        EXPECT_EQ(run.status, 0) << run.out << ReadWholeFile(folder_ / "errors.txt");
        samples_ = ReadWav(ReadWholeFile(wav)).samples;
        // A render starts in silence: a stroke at its very start counts.
        return pcm_test::FindOnsetsAfterSilence(samples_, 0, kQuietFrames);
    }

    // Whether the stroke at onset still sounds 30 to 100 ms on: the bell rings for 0.45 s,
    // the click lasts 10 ms.
    bool Rings(size_t onset) const
    {
        const size_t from = (onset + static_cast<size_t>(0.03 * kRate)) * 2;
        const size_t to = std::min(samples_.size(), (onset + static_cast<size_t>(0.1 * kRate)) * 2);
        return from < to && std::any_of(samples_.begin() + static_cast<std::ptrdiff_t>(from),
                                         samples_.begin() + static_cast<std::ptrdiff_t>(to),
                                         [](int16_t s) { return s != 0; });
    }

    TempFolder folder_;
    std::vector<int16_t> samples_;
};

// How far apart the onsets lie from their times (seconds), over the strokes first to last.
double Spread(const std::vector<size_t>& onsets, const std::vector<double>& due, size_t first, size_t last)
{
    std::vector<double> late;
    for (size_t k = first; k < last; ++k)
        late.push_back(static_cast<double>(onsets[k]) / kRate - due[k]);
    const auto [least, most] = std::minmax_element(late.begin(), late.end());
    return *most - *least;
}

std::vector<double> Every(double seconds, size_t count)
{
    std::vector<double> due;
    for (size_t k = 0; k < count; ++k)
        due.push_back(seconds * static_cast<double>(k));
    return due;
}

struct Meter {
    const char* song;
    size_t strokes;
    double beat; // seconds
    size_t beatsPerBar;
};

void PrintTo(const Meter& meter, std::ostream* out)
{
    *out << "song " << meter.song;
}

class ClickMeter : public ClickRender, public testing::WithParamInterface<Meter> {};

// 16 bars of 4/4, and 8 bars of 6/8 whose meter clicks every 36 MIDI clocks: the dotted
// quarters. Nothing sounds but the strokes, each on time, the bell on the first beats.
TEST_P(ClickMeter, ClicksEveryBeatOnTimeWithTheBellOnTheFirstBeats)
{
    const Meter meter = GetParam();
    const std::vector<size_t> onsets = Render(meter.song, click_show::EmptyLog(), false);
    ASSERT_EQ(onsets.size(), meter.strokes);
    EXPECT_LE(Spread(onsets, Every(meter.beat, meter.strokes), 0, meter.strokes), kSpread);
    for (size_t k = 0; k < onsets.size(); ++k)
        EXPECT_EQ(Rings(onsets[k]), k % meter.beatsPerBar == 0) << "stroke " << k;
}

INSTANTIATE_TEST_SUITE_P(Songs, ClickMeter,
                         testing::Values(Meter{"1", 64, 0.5, 4}, Meter{"2", 16, 0.75, 2}),
                         [](const testing::TestParamInfo<Meter>& info) {
                             return std::string(info.param.song) == "1" ? std::string("FourFour")
                                                                        : std::string("SixEight");
                         });

// A click edit over bars 5 to 8 with the value of eighth notes (4 32nds): the grid the
// beats command prints has an entry every eighth there, and a stroke sounds on each.
TEST_F(ClickRender, AClickEditClicksEveryEighthAsTheBeatsCommandPrintsTheGrid)
{
    CL::ChangeLog log = click_show::EmptyLog();
    log.GetSongLog("1").Add(CL::Click(4 * kBar, 8 * kBar, 4));
    const std::vector<size_t> onsets = Render("1", log, true);

    const ShowtoolRun beats = Showtool("beats " + Quoted(folder_ / "Click.showdata") + " " +
                                       Quoted(folder_ / "Click-1.0.logdata") + " 1");
    ASSERT_EQ(beats.status, 0);
    std::vector<uint32_t> grid;
    std::istringstream lines(beats.out);
    for (uint32_t tick = 0; lines >> tick;) {
        grid.push_back(tick);
        lines.ignore(100, '\n');
    }
    ASSERT_EQ(grid.size(), 80u) << beats.out;
    for (size_t i = 0; i < 32; ++i)
        EXPECT_EQ(grid[16 + i], 7680u + 240u * i) << beats.out;
    EXPECT_EQ(grid[48], 15360u);

    ASSERT_EQ(onsets.size(), grid.size());
    std::vector<double> due;
    for (const uint32_t tick : grid)
        due.push_back(tick / 960.0);
    EXPECT_LE(Spread(onsets, due, 0, due.size()), kSpread);
}

struct Flow {
    const char* name;
    std::function<void(CL::SongLog&)> edit;
    std::vector<double> due; // the strokes' times as they play, seconds
    size_t resumesAt;        // after a caesura: the first stroke after the hold, else 0
};

void PrintTo(const Flow& flow, std::ostream* out)
{
    *out << flow.name;
}

class ClickFlow : public ClickRender, public testing::WithParamInterface<Flow> {};

// The automatic operator at the console continues after a caesura's hold of 2 s. The
// strokes follow the flow, every interval as the flow plays it within a millisecond;
// after the hold they keep time with a latency of their own.
TEST_P(ClickFlow, TheStrokesFollowTheFlow)
{
    const Flow flow = GetParam();
    CL::ChangeLog log = click_show::EmptyLog();
    flow.edit(log.GetSongLog("1"));
    const std::vector<size_t> onsets = Render("1", log, true, "--hold 2");
    ASSERT_EQ(onsets.size(), flow.due.size());
    const size_t split = flow.resumesAt == 0 ? onsets.size() : flow.resumesAt;
    EXPECT_LE(Spread(onsets, flow.due, 0, split), kSpread);
    for (size_t k = 1; k < onsets.size(); ++k) {
        if (k == split)
            continue;
        const double interval = static_cast<double>(onsets[k] - onsets[k - 1]) / kRate;
        EXPECT_NEAR(interval, flow.due[k] - flow.due[k - 1], 1 * kMs) << "before stroke " << k;
    }
    if (split == onsets.size())
        return;
    EXPECT_LE(Spread(onsets, flow.due, split, onsets.size()), kSpread);
    const double silence = static_cast<double>(onsets[split] - onsets[split - 1]) / kRate - 0.5;
    EXPECT_NEAR(silence, 2.0, 0.03) << "the caesura's hold";
}

std::vector<double> CaesuraAtBar6()
{
    std::vector<double> due = Every(0.5, 64);
    for (size_t k = 20; k < due.size(); ++k)
        due[k] += 2.0;
    return due;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ClickFlow,
    testing::Values(
        // Bars 2 and 3 twice: 8 strokes more, with no gap.
        Flow{"VampTwice", [](CL::SongLog& song) { song.Add(CL::Vamp(kBar, 3 * kBar, 2)); }, Every(0.5, 72), 0},
        Flow{"CutBar4", [](CL::SongLog& song) { song.Add(CL::Cut(3 * kBar, 4 * kBar)); }, Every(0.5, 60), 0},
        Flow{"CaesuraAtBar6", [](CL::SongLog& song) { song.Add(CL::Caesura(5 * kBar)); }, CaesuraAtBar6(), 20},
        // Every interval 0.5 s / 1.25.
        Flow{"TempoScale125", [](CL::SongLog& song) { song.Add(CL::TempoScale(0, 16 * kBar, 1.25f)); },
             Every(0.4, 64), 0}),
    [](const testing::TestParamInfo<Flow>& info) { return std::string(info.param.name); });

} // namespace
