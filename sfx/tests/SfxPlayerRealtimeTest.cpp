// The player's timing on the program's own sound server: how long effects sound,
// and how fades and stops shape them; and how loud one press of a user file plays
// through the controller. Wall-clock requests (a stop one second after the start)
// make these real-time measurements, for an idle machine: a run in which the machine
// showed itself disturbed is set aside (RecordedOnTime); a stream of ours that ran dry
// beyond an effect's end fails the test. The time of such a request counts from the
// sink's first pull, not from the decoding before it.
#include "PlayerRig.h"
#include "PulseTestServer.h"
#include "RecordedLevels.h"
#include "Signals.h"
#include "StopEveryRun.h"
#include "WaitFor.h"
#include "WriteWav.h"
#include "MachineWatch.h"
#include "SinkCapture.h"
#include "UndisturbedRun.h"

#include "sfx/CustomAudioParameters.h"
#include "sfx/SfxPlayerControllerImpl.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using sfx_test::Level;
using sfx_test::PlayerRig;
using sfx_test::Recorded;
using sfx_test::RecordedOnTime;

constexpr double kWindowSeconds = 0.01;

double AudibleSeconds(const std::vector<Level>& levels)
{
    const size_t onset = sfx_test::Onset(levels);
    const size_t offset = sfx_test::Offset(levels);
    return offset > onset ? (offset - onset) * kWindowSeconds : 0.0;
}

// The level of a stretch of windows, in dBFS, from their mean power.
double StretchDb(const std::vector<Level>& levels, size_t from, size_t count)
{
    double power = 0;
    size_t used = 0;
    for (size_t i = from; i < from + count && i < levels.size(); ++i, ++used)
        power += std::pow(10.0, levels[i].Louder() / 10);
    return used == 0 || power <= 0 ? -200.0 : 10 * std::log10(power / static_cast<double>(used));
}

double PeakDb(const std::vector<Level>& levels)
{
    double peak = -200;
    for (const Level& level : levels)
        peak = std::max(peak, level.Louder());
    return peak;
}

// One press of a user file's request plays it once, also after the request was played
// twice at the same time: as loud as one player, not as two at once.
TEST(SfxControllerRealtime, AUserFilePlayedTwiceAtOnceLaterPlaysOnce)
{
    setenv("TESSALY_SFX_DATA", SFX_DATA_FOLDER, 1);
    std::unique_ptr<vell::audio::SfxRepository> none;
    auto& controller = vell::audio::SfxPlayerControllerImpl::instance(none);
    auto model = controller.getActiveAudioList();
    const auto folder = std::filesystem::path(VELL_TEST_ARTIFACTS_DIR) / "sfx";
    std::filesystem::create_directories(folder);
    // Noise: two players a moment apart add up to 3 dB more whatever their distance, where
    // two sines could as well cancel.
    const std::string tone = (folder / "user-noise.wav").string();
    sfx_catalogue::WriteWav(tone, sfx_catalogue::Noise(22050, 2, 8000), 2, 44100);
    const auto request = [&](const char* name) {
        return vell::audio::CustomAudioParameters::builder().name(name).file(QString::fromStdString(tone)).volume(0.5).build();
    };
    const auto playOnce = [&](const char* name) {
        controller.play(request(name));
        const int rows = model->rowCount();
        EXPECT_TRUE(sfx_test::WaitFor([&] { return model->rowCount() == 0; }));
        return rows;
    };

    const sfx_test::Recording single = Recorded("user-single", [&] { EXPECT_EQ(playOnce("single"), 1); });
    VELL_EXPECT_MEASURED(single.disturbed);
    controller.play(request("pressed"));
    controller.play(request("pressed"));
    ASSERT_EQ(model->rowCount(), 2);
    ASSERT_TRUE(sfx_test::WaitFor([&] { return model->rowCount() == 0; }));
    const sfx_test::Recording again = Recorded("user-again", [&] { EXPECT_EQ(playOnce("pressed"), 1); });
    VELL_EXPECT_MEASURED(again.disturbed);
    EXPECT_GT(PeakDb(single.levels), -40.0);
    EXPECT_NEAR(PeakDb(again.levels), PeakDb(single.levels), 1.0);
    sfx_test::StopEveryRun(controller);
}

// How long a user file takes from its play request to the sink's first pull of its
// sound, in milliseconds; it returns once the effect has ended. The file decodes through
// this thread's event loop, so nothing is pulled before the watch on the player is set.
double StartOfAUserFile(vell::audio::SfxPlayerControllerImpl& controller, const std::string& path)
{
    using Clock = std::chrono::steady_clock;
    auto model = controller.getActiveAudioList();
    const Clock::time_point asked = Clock::now();
    controller.play(
        vell::audio::CustomAudioParameters::builder().file(QString::fromStdString(path)).volume(0.5).pan(0.5).build());
    uint64_t id = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->data(model->index(row), vell::sfx::ActiveAudioListModel::PathRole).toString().toStdString() == path)
            id = model->data(model->index(row), vell::sfx::ActiveAudioListModel::IdRole).toULongLong();
    auto* player = dynamic_cast<vell::audio::SfxPlayerImpl*>(*controller.GetPlayer(id));
    auto pulled = std::make_shared<std::atomic<Clock::rep>>(-1);
    QObject context;
    QObject::connect(player, &vell::audio::SfxPlayerImpl::progress, &context,
                     [pulled] {
                         Clock::rep none = -1;
                         pulled->compare_exchange_strong(none, Clock::now().time_since_epoch().count());
                     },
                     Qt::DirectConnection);
    EXPECT_TRUE(sfx_test::WaitFor([&] { return pulled->load() >= 0; })) << path;
    EXPECT_TRUE(sfx_test::WaitFor([&] { return model->rowCount() == 0; })) << path;
    const Clock::duration waited = Clock::duration(pulled->load()) - asked.time_since_epoch();
    return std::chrono::duration<double, std::milli>(waited).count();
}

// The process's first sound effect starts as quickly as one played later: the media
// backends start when the controller is made, not at the first play. Every effect is
// a file not played before, so each one is decoded anew. A process has one first play,
// so the measurement has one run.
TEST(SfxControllerRealtime, TheFirstEffectStartsAsQuicklyAsALaterOne)
{
    setenv("TESSALY_SFX_DATA", SFX_DATA_FOLDER, 1);
    const auto folder = std::filesystem::path(VELL_TEST_ARTIFACTS_DIR) / "sfx";
    std::filesystem::create_directories(folder);
    std::vector<std::string> files;
    for (int file = 1; file <= 4; ++file) {
        files.push_back((folder / ("start-" + std::to_string(file) + ".wav")).string());
        sfx_catalogue::WriteWav(files.back(), sfx_catalogue::Noise(8820, 2, 8000), 2, 44100);
    }
    std::unique_ptr<vell::audio::SfxRepository> none;
    auto& controller = vell::audio::SfxPlayerControllerImpl::instance(none);

    std::vector<double> starts;
    std::vector<Level> levels;
    const std::string disturbed = pcm_test::RunUndisturbed(1, [&](int) {
        pcm_test::SinkCapture capture(sfx_test::TestServer(), (folder / "first-play.raw").string());
        const pcm_test::MachineWatch watch;
        for (const std::string& file : files)
            starts.push_back(StartOfAUserFile(controller, file));
        QThread::msleep(500);
        levels = sfx_test::Levels(capture.Stop());
        return watch.Seen(capture.LostSound());
    });
    VELL_EXPECT_MEASURED(disturbed);
    ASSERT_EQ(starts.size(), files.size());
    EXPECT_GT(PeakDb(levels), -40.0) << "the effects reached the sink";
    std::vector<double> later(starts.begin() + 1, starts.end());
    std::sort(later.begin(), later.end());
    const double median = later[later.size() / 2];
    std::cout << "first play started after " << starts[0] << " ms, later first plays after";
    for (double start : later)
        std::cout << " " << start;
    std::cout << " ms" << std::endl;
    EXPECT_LE(starts[0], 3.0 * median);
    sfx_test::StopEveryRun(controller);
}

TEST(SfxPlayerRealtime, ABeepSoundsOneSecondAndWaitUntilDoneFollowsItsEnd)
{
    std::atomic<qint64> finishedAt{-1};
    qint64 returnedAt = -1;
    const sfx_test::Recording recording = RecordedOnTime("beep-length", 1, [&] {
        PlayerRig rig(PlayerRig::Request("beep").build());
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&rig.Player(), &vell::audio::SfxPlayerImpl::sfxFinished, &rig.Player(),
                         [&] { finishedAt = clock.elapsed(); }, Qt::DirectConnection);
        rig.Player().Play(0.0);
        rig.Player().WaitUntilDone();
        returnedAt = clock.elapsed();
    });
    VELL_EXPECT_MEASURED(recording.disturbed);
    EXPECT_EQ(recording.faults, "");
    const std::vector<Level>& levels = recording.levels;
    EXPECT_NEAR(AudibleSeconds(levels), 1.0, 0.05);
    ASSERT_GE(finishedAt.load(), 0);
    EXPECT_LE(returnedAt - finishedAt.load(), 150);
}

TEST(SfxPlayerRealtime, AnUrgentStopSilencesAtOnce)
{
    int finished = 0;
    const sfx_test::Recording recording = RecordedOnTime("urgent-stop", 1, [&] {
        PlayerRig rig(PlayerRig::Request("thunder").repeats(-1).build());
        rig.Player().Play(0.0);
        ASSERT_TRUE(rig.WaitProgress());
        QThread::msleep(1000);
        rig.Player().Stop(true);
        ASSERT_TRUE(rig.WaitDone());
        finished = rig.Finished();
    });
    VELL_EXPECT_MEASURED(recording.disturbed);
    EXPECT_EQ(recording.faults, "");
    const std::vector<Level>& levels = recording.levels;
    EXPECT_NEAR(AudibleSeconds(levels), 1.0, 0.15);
    EXPECT_EQ(finished, 1);
}

TEST(SfxPlayerRealtime, AFadeInRisesFromSilence)
{
    const sfx_test::Recording recording = RecordedOnTime("fade-in", 1, [&] {
        PlayerRig rig(PlayerRig::Request("thunder").fadeIn(500).build());
        rig.Player().Play(0.0);
        ASSERT_TRUE(rig.WaitDone());
    });
    VELL_EXPECT_MEASURED(recording.disturbed);
    EXPECT_EQ(recording.faults, "");
    const std::vector<Level>& levels = recording.levels;
    size_t first = 0;
    while (first < levels.size() && levels[first].Louder() <= -80)
        ++first;
    ASSERT_LT(first + 150, levels.size());
    const double full = StretchDb(levels, first + 100, 50);
    EXPECT_LE(levels[first].Louder(), full - 30);
    size_t reached = first;
    double previous = -200;
    for (size_t at = first; at + 5 <= levels.size(); at += 5) {
        const double level = StretchDb(levels, at, 5);
        if (level >= full - 1) {
            reached = at;
            break;
        }
        EXPECT_GE(level, previous - 1) << "at window " << at;
        previous = level;
    }
    EXPECT_GE((reached - first) * kWindowSeconds, 0.25);
}

TEST(SfxPlayerRealtime, AGentleStopFadesOutAndEnds)
{
    int finished = 0;
    bool done = false;
    const sfx_test::Recording recording = RecordedOnTime("fade-out", 1, [&] {
        PlayerRig rig(PlayerRig::Request("thunder").repeats(-1).fadeOut(1000).build());
        rig.Player().Play(0.0);
        ASSERT_TRUE(rig.WaitProgress());
        QThread::msleep(1000);
        rig.Player().Stop();
        done = rig.WaitDone();
        finished = rig.Finished();
    });
    VELL_EXPECT_MEASURED(recording.disturbed);
    EXPECT_EQ(recording.faults, "");
    const std::vector<Level>& levels = recording.levels;
    EXPECT_TRUE(done);
    EXPECT_EQ(finished, 2);
    const size_t onset = sfx_test::Onset(levels);
    const size_t fadeStart = onset + 100;
    ASSERT_LT(fadeStart + 130, levels.size());
    const double full = StretchDb(levels, onset + 20, 60);
    double previous = StretchDb(levels, fadeStart, 10);
    for (size_t at = fadeStart + 10; at + 10 <= fadeStart + 100; at += 10) {
        const double level = StretchDb(levels, at, 10);
        EXPECT_LE(level, previous + 1) << "at window " << at;
        previous = level;
    }
    const double halfway = full - StretchDb(levels, fadeStart + 50, 5);
    EXPECT_GE(halfway, 30);
    EXPECT_LE(halfway, 50);
    EXPECT_LT(StretchDb(levels, fadeStart + 120, 10), -80);
}

TEST(SfxPlayerRealtime, ASeekPlaysTheLastQuarter)
{
    const sfx_test::Recording recording = RecordedOnTime("seek", 1, [&] {
        PlayerRig rig(PlayerRig::Request("thunder").build());
        rig.Player().Play(0.0);
        ASSERT_TRUE(rig.WaitProgress());
        QThread::msleep(300);
        rig.Player().SetPosition(0.75);
        ASSERT_TRUE(rig.WaitDone());
    });
    VELL_EXPECT_MEASURED(recording.disturbed);
    EXPECT_EQ(recording.faults, "");
    const std::vector<Level>& levels = recording.levels;
    const double seconds = AudibleSeconds(levels);
    EXPECT_GE(seconds, 0.75);
    EXPECT_LE(seconds, 1.0);
}

} // namespace
