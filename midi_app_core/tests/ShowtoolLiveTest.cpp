// The product in real time on a real sound server: showtool plays the demo
// show's second song through the ALSA backend into the PulseAudio test
// server's null sink while its monitor is recorded, and logs the MIDI
// messages of the same play. Every note sounds one constant latency after its
// logged time. The song's beats fall every 576.9 ms at its tempo, so its notes
// lie between the sound device's 10 ms periods.
#include "BurstSoundFont.h"
#include "ChildProcess.h"
#include "ClickShow.h"
#include "NoteTiming.h"
#include "OnsetFinder.h"
#include "PulseNullSink.h"
#include "SinkCapture.h"
#include "TempFolder.h"
#include "UndisturbedRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int64_t kMs = 1000000;
constexpr int kPlaySeconds = 30;
constexpr double kSpreadLimit = 1.5 * kMs;
constexpr double kStep = 5.0 * kMs;

std::string Artifact(const std::string& name)
{
    return std::string(VELL_TEST_ARTIFACTS_DIR) + "/showtool-live/" + name;
}

// This process's environment with the variables given in front.
std::vector<std::string> Environment(const std::vector<std::string>& variables)
{
    std::vector<std::string> environment = variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('=') + 1);
        bool given = false;
        for (const std::string& variable : variables)
            given = given || variable.compare(0, name.size(), name) == 0;
        if (!given)
            environment.push_back(text);
    }
    return environment;
}

// The due times of the log's notes (in nanoseconds), notes due together once,
// up to until.
std::vector<int64_t> NoteTimes(const std::string& log, int64_t until)
{
    std::vector<int64_t> times;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        int64_t microseconds = 0;
        std::string status, key, velocity;
        if (!(fields >> microseconds >> status >> key >> velocity) || status[0] != '9' || velocity == "00")
            continue;
        const int64_t t = microseconds * 1000;
        if (t < until && (times.empty() || t - times.back() > kMs))
            times.push_back(t);
    }
    return times;
}

// The due times of the logged click strokes (channel 10 note-ons), up to until.
std::vector<int64_t> ClickTimes(const std::string& log, int64_t until)
{
    std::vector<int64_t> times;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        int64_t microseconds = 0;
        std::string status, key, velocity;
        if (fields >> microseconds >> status >> key >> velocity && status == "99" && velocity != "00" &&
            microseconds * 1000 < until)
            times.push_back(microseconds * 1000);
    }
    return times;
}

// Where sounds start in a live recording. The recording began before showtool did,
// while the sink played nothing, so it starts in silence: a note at the very start of
// the play counts even when showtool made it sound within the finder's quiet stretch
// of the recording's start.
std::vector<size_t> LiveOnsets(const std::vector<int16_t>& samples)
{
    return pcm_test::FindOnsetsAfterSilence(samples, 0, 4410);
}

// One live play of a song of a show through the private sound server: what the sink
// heard, the play's MIDI log, or why the machine disturbed the run.
struct LivePlay {
    std::vector<int16_t> samples;
    std::string log;
    std::string disturbed;
};

LivePlay PlayLive(const pcm_test::PulseNullSink& server, const std::string& show, const std::string& song,
                  const std::string& name, int seconds, const std::string& soundFont)
{
    LivePlay play;
    play.log = Artifact(name + ".midilog");
    const std::string err = Artifact(name + ".err");
    pcm_test::SinkCapture capture(server, Artifact(name + ".raw"));
    pcm_test::ChildProcess showtool({SHOWTOOL, "play", show, song, "--midi-log", play.log, "--live",
                                     std::to_string(seconds)},
                                    Environment({"PULSE_SERVER=" + server.Server(), "TESSALY_AUDIO_DEVICE=pulse",
                                                 "TESSALY_SOUNDFONT=" + soundFont}),
                                    "", err);
    EXPECT_EQ(showtool.Wait(seconds + 30), 0) << "showtool did not end well";
    play.samples = capture.Stop();
    std::ifstream errors(err);
    std::ostringstream text;
    text << errors.rdbuf();
    if (text.str().find("ran out of sound") != std::string::npos)
        play.disturbed = "an underrun";
    else
        play.disturbed = capture.LostSound();
    return play;
}

}  // namespace

// The click of 8 bars of a show whose track plays no note, at 120 quarter notes a minute:
// no stroke missing and none too many, each on the synthesizer's block grid and one
// constant latency after its logged time, within the spread the grid itself gives. The
// bars are the 2nd to the 9th: the synthesizer's time line of the sound device settles
// in the device's first second.
TEST(ShowtoolLive, TheClickOf8BarsIsHeardOnTheSynthesizersGridAtItsLatency)
{
    constexpr int kSeconds = 19;
    constexpr size_t kFirst = 4; // the first stroke of bar 2
    pcm_test::PulseNullSink server;
    std::filesystem::create_directories(Artifact(""));
    const std::string soundFont = Artifact("bursts.sf2");
    pcm_test::WriteBurstSoundFont(soundFont);
    double residual = -1.0;
    std::vector<double> late;
    const std::string disturbed = pcm_test::RunUndisturbed(3, [&](int run) -> std::string {
        TempFolder folder;
        click_show::Write(folder.Path().string());
        const LivePlay play =
            PlayLive(server, folder.Path().string(), "1", "click-" + std::to_string(run), kSeconds, soundFont);
        if (!play.disturbed.empty())
            return play.disturbed;
        const std::vector<int64_t> due = ClickTimes(play.log, 18000 * kMs);
        EXPECT_EQ(due.size(), 36u);
        const std::vector<size_t> onsets = LiveOnsets(play.samples);
        if (due.size() != 36u || onsets.size() < 36u) {
            ADD_FAILURE() << onsets.size() << " sounds for " << due.size() << " strokes";
            return "";
        }
        // The first bar sounds while the time line settles (its first stroke was once heard
        // 9 ms before the one constant latency of the rest): its strokes are counted, each
        // within its beat before the second bar, and the strokes from bar 2 on are timed.
        constexpr size_t kBeatFrames = pcm_test::PulseNullSink::kRate / 2;
        const size_t bar2 = onsets[kFirst];
        for (size_t i = 0; i < kFirst; ++i) {
            const size_t expected = bar2 - (kFirst - i) * kBeatFrames;
            EXPECT_LT(onsets[i] > expected ? onsets[i] - expected : expected - onsets[i], kBeatFrames / 10)
                << "stroke " << i + 1 << " of the first bar";
        }
        const std::vector<size_t> timed(onsets.begin() + kFirst, onsets.end());
        const pcm_test::HeardNotes heard = pcm_test::PairNotes(
            timed, std::vector<int64_t>(due.begin() + kFirst, due.end()), pcm_test::PulseNullSink::kRate);
        EXPECT_EQ(heard.fault, "") << "a stroke missing or one too many";
        if (!heard.fault.empty())
            return "";
        // Paired one to one, the first onsets are the strokes in order.
        residual = pcm_test::GridResidualP99(std::vector<size_t>(timed.begin(), timed.begin() + 32));
        late = heard.late;
        return pcm_test::FindStep(late, kSpreadLimit, kStep);
    });
    ASSERT_EQ(disturbed, "");
    std::cout << "grid residual p99 " << residual << " frames" << std::endl;
    EXPECT_GE(residual, 0.0);
    EXPECT_LE(residual, 2.0);
    ASSERT_EQ(late.size(), 32u);
    const double spread = pcm_test::SpreadP99(late);
    std::cout << "spread p99 " << spread / kMs << " ms" << std::endl;
    EXPECT_LE(spread, kSpreadLimit);
}

TEST(ShowtoolLive, TheDemoSongsNotesSoundOneConstantLatencyAfterTheirLoggedTimes)
{
    pcm_test::PulseNullSink server;
    std::filesystem::create_directories(Artifact(""));
    const std::string soundFont = Artifact("bursts.sf2");
    pcm_test::WriteBurstSoundFont(soundFont);
    std::vector<double> late;
    const std::string disturbed = pcm_test::RunUndisturbed(2, [&](int run) -> std::string {
        TempFolder folder;
        const std::string show = folder / "show";
        std::filesystem::copy(DEMO_SHOW_FOLDER, show, std::filesystem::copy_options::recursive);
        const LivePlay play = PlayLive(server, show, "2", "play-" + std::to_string(run), kPlaySeconds, soundFont);
        if (!play.disturbed.empty())
            return play.disturbed;
        // The last notes may be cut off when the play stops.
        const std::vector<int64_t> due = NoteTimes(play.log, (kPlaySeconds - 1) * 1000 * kMs);
        const pcm_test::HeardNotes heard =
            pcm_test::PairNotes(LiveOnsets(play.samples), due, pcm_test::PulseNullSink::kRate);
        late = heard.late;
        EXPECT_GE(due.size(), 40u);
        EXPECT_EQ(heard.fault, "");
        return pcm_test::FindStep(late, kSpreadLimit, kStep);
    });
    ASSERT_EQ(disturbed, "");
    ASSERT_FALSE(late.empty());
    const double spread = pcm_test::SpreadP99(late);
    std::string notes;
    for (const double l : late)
        notes += " " + std::to_string(l / kMs);
    std::cout << "spread p99 " << spread / kMs << " ms over " << late.size() << " notes" << std::endl;
    EXPECT_LE(spread, kSpreadLimit) << "heard after the logged time, in ms, against one latency:" << notes;
}
