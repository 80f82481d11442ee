// The product in real time on a real sound server: showtool plays the demo
// show's second song through the ALSA backend into the PulseAudio test
// server's null sink while its monitor is recorded, and logs the MIDI
// messages of the same play. Every note sounds one constant latency after its
// logged time. The song's beats fall every 576.9 ms at its tempo, so its notes
// lie between the sound device's 10 ms periods. A run is set aside only on what
// the machine showed (UndisturbedRun); the program's dry spells, its "ran out of
// sound" lines and its late sends are failures.
#include "BurstSoundFont.h"
#include "ChildProcess.h"
#include "ClickShow.h"
#include "MachineWatch.h"
#include "NoteTiming.h"
#include "OnsetFinder.h"
#include "OwnEvidence.h"
#include "PulseNullSink.h"
#include "SinkCapture.h"
#include "TempFolder.h"
#include "UndisturbedRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int64_t kMs = 1000000;
constexpr int kPlaySeconds = 30;
constexpr double kSpreadLimit = 1.5 * kMs;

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

// A logged MIDI message: when it was due and when it was sent, in nanoseconds from the
// play's start, and its bytes as the log writes them ("99", "4C", "7F").
struct Logged {
    int64_t due = 0;
    int64_t sent = 0;
    std::string status;
    std::string key;
    std::string velocity;
};

// The note-on messages of a log, up to until; on the click's channel (channel 10) only
// when clicks.
std::vector<Logged> NoteOns(const std::string& log, int64_t until, bool clicks)
{
    std::vector<Logged> notes;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Logged message;
        if (!(fields >> message.due >> message.sent >> message.status >> message.key >> message.velocity) ||
            message.status[0] != '9' || message.velocity == "00" || (clicks && message.status != "99"))
            continue;
        message.due *= 1000;
        message.sent *= 1000;
        if (message.due < until)
            notes.push_back(message);
    }
    return notes;
}

// The due times of the notes, notes due together once.
std::vector<int64_t> NoteTimes(const std::vector<Logged>& notes)
{
    std::vector<int64_t> times;
    for (const Logged& note : notes) {
        if (times.empty() || note.due - times.back() > kMs)
            times.push_back(note.due);
    }
    return times;
}

// The due time of each logged click stroke.
std::vector<int64_t> ClickTimes(const std::vector<Logged>& strokes)
{
    std::vector<int64_t> times;
    for (const Logged& stroke : strokes)
        times.push_back(stroke.due);
    return times;
}

// How much after its due time the latest of the notes was sent.
int64_t LatestSend(const std::vector<Logged>& notes)
{
    int64_t latest = 0;
    for (const Logged& note : notes)
        latest = std::max(latest, note.sent - note.due);
    return latest;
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
// heard, the play's MIDI log, what the machine showed of itself meanwhile, and what the
// program showed of itself apart from when the messages were sent (the caller reads
// that from the log).
struct LivePlay {
    std::vector<int16_t> samples;
    std::string log;
    pcm_test::Disturbances machine;
    pcm_test::OwnEvidence own;
};

// How a play meets the sound server's sink: running, or suspended (as a desktop server
// suspends an idle one) when the play opens its stream, and resumed a while later.
enum class Sink { kRunning, kSuspended };

LivePlay PlayLive(pcm_test::PulseNullSink& server, const std::string& show, const std::string& song,
                  const std::string& name, int seconds, const std::string& soundFont, Sink sink = Sink::kRunning)
{
    LivePlay play;
    play.log = Artifact(name + ".midilog");
    const std::string err = Artifact(name + ".err");
    pcm_test::SinkCapture capture(server, Artifact(name + ".raw"));
    const pcm_test::MachineWatch watch;
    const uint64_t serverUnderruns = server.Underruns();
    if (sink == Sink::kSuspended)
        server.SetSuspended(true);
    pcm_test::ChildProcess showtool({SHOWTOOL, "play", show, song, "--midi-log", play.log, "--live",
                                     std::to_string(seconds)},
                                    Environment({"PULSE_SERVER=" + server.Server(), "TESSALY_AUDIO_DEVICE=pulse",
                                                 "TESSALY_SOUNDFONT=" + soundFont}),
                                    "", err);
    if (sink == Sink::kSuspended) {
        // The play's stream opens on the suspended sink, which takes its time to resume:
        // longer than the half second showtool once waited before it played.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server.PlaybackStreams() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_GT(server.PlaybackStreams(), 0u) << "showtool's stream did not open within 10 s";
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        server.SetSuspended(false);
    }
    EXPECT_EQ(showtool.Wait(seconds + 30), 0) << "showtool did not end well";
    play.own.serverUnderruns = server.Underruns() - serverUnderruns;
    play.samples = capture.Stop();
    std::ifstream errors(err);
    std::ostringstream text;
    text << errors.rdbuf();
    // The program logs a sounding output's underruns, once a burst; the server's own
    // count above also covers a resting one's.
    for (size_t at = text.str().find("ran out of sound"); at != std::string::npos;
         at = text.str().find("ran out of sound", at + 1))
        ++play.own.ranOutLines;
    play.machine = watch.Seen(capture.LostSound());
    return play;
}

// The click's strokes of a live play up to until: paired one to one with the sounds
// heard, how much later than the others each was heard, against one constant latency;
// why they could not be paired; and the onsets, the strokes' first, in order.
struct HeardStrokes {
    std::vector<double> late;
    std::string fault;
    std::vector<size_t> onsets;
};

HeardStrokes Strokes(const LivePlay& play, const std::vector<int64_t>& due)
{
    HeardStrokes heard;
    heard.onsets = LiveOnsets(play.samples);
    if (heard.onsets.size() < due.size()) {
        heard.fault = std::to_string(heard.onsets.size()) + " sounds for " + std::to_string(due.size()) + " strokes";
        return heard;
    }
    const pcm_test::HeardNotes paired = pcm_test::PairNotes(heard.onsets, due, pcm_test::PulseNullSink::kRate);
    heard.late = paired.late;
    heard.fault = paired.fault;
    return heard;
}

// The click show played live, up to three times until the machine leaves a run alone: the
// strokes logged up to until, how they were heard, what the program showed of itself, and
// why every run was set aside, if each was.
struct ClickPlay {
    std::vector<int64_t> due;
    HeardStrokes heard;
    pcm_test::OwnEvidence own;
    std::string disturbed;
};

ClickPlay PlayClicks(const std::string& name, int seconds, int64_t until, Sink sink)
{
    pcm_test::PulseNullSink server;
    std::filesystem::create_directories(Artifact(""));
    const std::string soundFont = Artifact("bursts.sf2");
    pcm_test::WriteBurstSoundFont(soundFont);
    ClickPlay click;
    click.disturbed = pcm_test::RunUndisturbed(3, [&](int run) {
        TempFolder folder;
        click_show::Write(folder.Path().string());
        LivePlay play = PlayLive(server, folder.Path().string(), "1", name + "-" + std::to_string(run), seconds,
                                 soundFont, sink);
        const std::vector<Logged> strokes = NoteOns(play.log, until, true);
        click.own = play.own;
        click.own.latestSend = LatestSend(strokes);
        click.due = ClickTimes(strokes);
        click.heard = Strokes(play, click.due);
        return play.machine;
    }, click.own);
    return click;
}

}  // namespace

// The click of 9 bars of a show whose track plays no note, at 120 quarter notes a minute,
// from the play's start on a new stream, which showtool starts as soon as the sound device
// sounds: no stroke missing and none too many, each on the synthesizer's block grid and one
// constant latency after its logged time, within the spread the grid itself gives.
TEST(ShowtoolLive, TheClickOf9BarsIsHeardOnTheSynthesizersGridAtItsLatency)
{
    constexpr int kSeconds = 19;
    constexpr size_t kStrokes = 36;
    const ClickPlay click = PlayClicks("click", kSeconds, 18000 * kMs, Sink::kRunning);
    VELL_EXPECT_MEASURED(click.disturbed);
    EXPECT_EQ(pcm_test::Faults(click.own), "");
    const std::vector<int64_t>& due = click.due;
    const HeardStrokes& heard = click.heard;
    ASSERT_EQ(due.size(), kStrokes);
    ASSERT_EQ(heard.fault, "") << "a stroke missing or one too many";
    // Paired one to one, the first onsets are the strokes in order.
    const double residual =
        pcm_test::GridResidualP99(std::vector<size_t>(heard.onsets.begin(), heard.onsets.begin() + kStrokes));
    std::cout << "grid residual p99 " << residual << " frames" << std::endl;
    EXPECT_LE(residual, 2.0);
    ASSERT_EQ(heard.late.size(), kStrokes);
    const double spread = pcm_test::SpreadP99(heard.late);
    std::cout << "spread p99 " << spread / kMs << " ms" << std::endl;
    EXPECT_LE(spread, kSpreadLimit);
}

// A desktop sound server suspends an idle sink: the play's stream opens on a suspended
// one, which resumes 0.8 s later. The play starts once the device sounds, so its first
// stroke is heard in its place: within 2 ms of its logged time plus the one latency of
// the strokes (after a fixed wait of half a second, it was heard a few tenths late).
TEST(ShowtoolLive, OnASuspendedSinkThePlayStartsOnceTheDeviceSoundsAndItsFirstStrokeIsInItsPlace)
{
    constexpr int kSeconds = 5;
    constexpr double kFirstWithin = 2.0 * kMs;
    const ClickPlay click = PlayClicks("suspended", kSeconds, (kSeconds - 1) * 1000 * kMs, Sink::kSuspended);
    VELL_EXPECT_MEASURED(click.disturbed);
    EXPECT_EQ(pcm_test::Faults(click.own), "");
    const std::vector<int64_t>& due = click.due;
    const HeardStrokes& heard = click.heard;
    ASSERT_GE(due.size(), 6u);
    ASSERT_EQ(heard.fault, "") << "a stroke missing or one too many";
    std::vector<double> sorted = heard.late;
    std::sort(sorted.begin(), sorted.end());
    const double first = heard.late[0] - sorted[sorted.size() / 2];
    std::cout << "the first stroke heard " << first / kMs << " ms after its place" << std::endl;
    EXPECT_LE(std::fabs(first), kFirstWithin);
}

TEST(ShowtoolLive, TheDemoSongsNotesSoundOneConstantLatencyAfterTheirLoggedTimes)
{
    pcm_test::PulseNullSink server;
    std::filesystem::create_directories(Artifact(""));
    const std::string soundFont = Artifact("bursts.sf2");
    pcm_test::WriteBurstSoundFont(soundFont);
    std::vector<int64_t> due;
    pcm_test::HeardNotes heard;
    pcm_test::OwnEvidence own;
    const std::string disturbed = pcm_test::RunUndisturbed(2, [&](int run) {
        TempFolder folder;
        const std::string show = folder / "show";
        std::filesystem::copy(DEMO_SHOW_FOLDER, show, std::filesystem::copy_options::recursive);
        LivePlay play = PlayLive(server, show, "2", "play-" + std::to_string(run), kPlaySeconds, soundFont);
        // The last notes may be cut off when the play stops.
        const std::vector<Logged> notes = NoteOns(play.log, (kPlaySeconds - 1) * 1000 * kMs, false);
        own = play.own;
        own.latestSend = LatestSend(notes);
        due = NoteTimes(notes);
        heard = pcm_test::PairNotes(LiveOnsets(play.samples), due, pcm_test::PulseNullSink::kRate);
        return play.machine;
    }, own);
    VELL_EXPECT_MEASURED(disturbed);
    EXPECT_EQ(pcm_test::Faults(own), "");
    EXPECT_GE(due.size(), 40u);
    ASSERT_EQ(heard.fault, "");
    const double spread = pcm_test::SpreadP99(heard.late);
    std::string notes;
    for (const double l : heard.late)
        notes += " " + std::to_string(l / kMs);
    std::cout << "spread p99 " << spread / kMs << " ms over " << heard.late.size() << " notes" << std::endl;
    EXPECT_LE(spread, kSpreadLimit) << "heard after the logged time, in ms, against one latency:" << notes;
}
