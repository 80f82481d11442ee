// The player on the program's own sound server, recorded from the null sink. These
// checks count what was heard, not when: they hold on a busy machine.
#include "PlayerRig.h"
#include "RecordedLevels.h"
#include "WaitFor.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace {

using sfx_test::Level;
using sfx_test::PlayerRig;
using sfx_test::Recorded;
using vell::audio::sfx::SfxDto;

TEST(SfxPlayer, TheTestServersNullSinkIsTheDefaultOutput)
{
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(outputs.front().id(), QByteArray("tessaly_test"));
    EXPECT_TRUE(outputs.front().isDefault());
}

struct Heard {
    const char* effect;
    int repeats;
    double startFraction;
    size_t windows; // 10 ms windows heard
};

void PrintTo(const Heard& row, std::ostream* out)
{
    *out << row.effect << " repeats " << row.repeats << " from " << row.startFraction;
}

class SfxPlayerHeard : public ::testing::TestWithParam<Heard> {};

// The first play meets a file that is still decoding; the last chunk queued in the
// server when the sink turns idle is heard too.
TEST_P(SfxPlayerHeard, AnEffectIsHeardWholeAndEndsOnce)
{
    const Heard& row = GetParam();
    int finished = 0;
    const sfx_test::Recording recording = Recorded(std::string(row.effect) + "-" + std::to_string(row.repeats), [&] {
        PlayerRig rig(PlayerRig::Request(row.effect).repeats(row.repeats).build());
        rig.Player().Play(row.startFraction);
        ASSERT_TRUE(rig.WaitDone());
        finished = rig.Finished();
    });
    VELL_EXPECT_MEASURED(recording.disturbed);
    const std::vector<Level>& levels = recording.levels;
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(static_cast<double>(sfx_test::AudibleWindows(levels)), static_cast<double>(row.windows), 5.0);
}

INSTANTIATE_TEST_SUITE_P(Rows, SfxPlayerHeard,
                         ::testing::Values(Heard{"beep", 0, 0.0, 100}, Heard{"beep", 2, 0.0, 300},
                                           Heard{"thunder", 0, 0.5, 100}, Heard{"click", 9, 0.0, 50}),
                         [](const auto& info) {
                             return std::string(info.param.effect) + "Repeats" + std::to_string(info.param.repeats) +
                                    (info.param.startFraction > 0 ? "FromHalfway" : "");
                         });

struct Panned {
    float pan;
    double leftMinusRight; // at least (or, for the centre, within 0.5 dB of it)
};

void PrintTo(const Panned& row, std::ostream* out)
{
    *out << "pan " << row.pan;
}

class SfxPlayerPanned : public ::testing::TestWithParam<Panned> {};

TEST_P(SfxPlayerPanned, PanSendsTheEffectToItsSide)
{
    const Panned& row = GetParam();
    const sfx_test::Recording recording = Recorded("pan-" + std::to_string(row.pan), [&] {
        PlayerRig rig(PlayerRig::Request("thunder").pan(row.pan).build());
        rig.Player().Play(0.0);
        ASSERT_TRUE(rig.WaitDone());
    });
    VELL_EXPECT_MEASURED(recording.disturbed);
    const std::vector<Level>& levels = recording.levels;
    double left = 0;
    double right = 0;
    size_t count = 0;
    for (const Level& level : levels) {
        if (!sfx_test::Audible(level))
            continue;
        left += std::pow(10.0, level.left / 10);
        right += std::pow(10.0, level.right / 10);
        ++count;
    }
    ASSERT_GT(count, 100u);
    const double difference = 10 * std::log10(std::max(left, 1e-30)) - 10 * std::log10(std::max(right, 1e-30));
    if (row.leftMinusRight == 0)
        EXPECT_NEAR(difference, 0.0, 0.5);
    else if (row.leftMinusRight > 0)
        EXPECT_GE(difference, row.leftMinusRight);
    else
        EXPECT_LE(difference, row.leftMinusRight);
}

INSTANTIATE_TEST_SUITE_P(Rows, SfxPlayerPanned,
                         ::testing::Values(Panned{1.0f, -60.0}, Panned{0.0f, 60.0}, Panned{0.5f, 0.0}),
                         [](const auto& info) { return "Pan" + std::to_string(static_cast<int>(info.param.pan * 10)); });

// Stops of an endless effect, made once it is heard (it reports progress).
struct Stopped {
    bool urgent;
    unsigned fadeOut;
    int finished;
};

void PrintTo(const Stopped& row, std::ostream* out)
{
    *out << (row.urgent ? "urgent" : "gentle") << ", fade-out " << row.fadeOut;
}

class SfxPlayerStopped : public ::testing::TestWithParam<Stopped> {};

TEST_P(SfxPlayerStopped, AStopEndsAnEndlessEffect)
{
    const Stopped& row = GetParam();
    PlayerRig rig(PlayerRig::Request("thunder").repeats(-1).fadeOut(static_cast<uint16_t>(row.fadeOut)).build());
    rig.Player().Play(0.0);
    ASSERT_TRUE(rig.WaitProgress());
    rig.Player().Stop(row.urgent);
    ASSERT_TRUE(rig.WaitDone());
    EXPECT_EQ(rig.Finished(), row.finished);
}

INSTANTIATE_TEST_SUITE_P(Rows, SfxPlayerStopped,
                         ::testing::Values(Stopped{true, 1000, 1}, Stopped{false, 300, 2}, Stopped{false, 0, 2}),
                         [](const auto& info) {
                             return std::string(info.param.urgent ? "Urgent" : "Gentle") + "FadeOut" +
                                    std::to_string(info.param.fadeOut);
                         });

// A stop that comes before the run has started (Play only queues it) still ends it. A
// gentle stop that reaches the run once it listens for stops ends it as it ends a
// sounding one, whose fade-out reports the end before the run does: one report or two,
// by which came first, never none and never more.
TEST(SfxPlayer, AStopRightAfterPlayEndsAnEndlessEffectBeforeItSounds)
{
    for (const bool urgent : {true, false}) {
        SCOPED_TRACE(urgent ? "urgent" : "gentle");
        PlayerRig rig(PlayerRig::Request("thunder").repeats(-1).build());
        rig.Player().Play(0.0);
        rig.Player().Stop(urgent);
        ASSERT_TRUE(rig.WaitDone());
        if (urgent) {
            EXPECT_EQ(rig.Finished(), 1);
        } else {
            EXPECT_GE(rig.Finished(), 1);
            EXPECT_LE(rig.Finished(), 2);
        }
    }
}

TEST(SfxPlayer, AGentleStopDuringTheFadeInEndsTheRun)
{
    PlayerRig rig(PlayerRig::Request("thunder").repeats(-1).fadeIn(5000).fadeOut(5000).build());
    rig.Player().Play(0.0);
    ASSERT_TRUE(rig.WaitProgress());
    rig.Player().Stop();
    ASSERT_TRUE(rig.WaitDone());
    // The canceled fade-in ends the run; the fade-out that follows finds it gone.
    EXPECT_GE(rig.Finished(), 1);
}

TEST(SfxPlayer, ARestartEndsTheRunningRunAndThePlayThatFollowsPlaysAgain)
{
    PlayerRig rig(PlayerRig::Request("thunder").repeats(-1).build());
    rig.Player().Play(0.0);
    ASSERT_TRUE(rig.WaitProgress());
    rig.Player().Restart();
    rig.Player().Play(0.0);
    ASSERT_TRUE(rig.WaitProgress(rig.Progress() + 20));
    rig.Player().Stop(true);
    ASSERT_TRUE(rig.WaitDone());
    // The restart's fade and the first run's end, then the second run's end.
    EXPECT_EQ(rig.Finished(), 3);
}

// A stop is for the runs that play when it is made: one whose work is still waiting when
// the next play starts ends its own run and leaves that play alone, gentle or urgent, also
// while that play fades in. The later run plays a few passes from halfway, so that its
// reports are told from the first's (an endless effect reports 0).
TEST(SfxPlayer, AStopMadeBeforeAPlayLeavesThatPlayAlone)
{
    for (const bool urgent : {false, true}) {
        SCOPED_TRACE(urgent ? "urgent" : "gentle");
        const SfxDto endless = PlayerRig::Request("thunder").repeats(-1).build();
        PlayerRig rig(endless);
        auto laterReports = std::make_shared<std::atomic<int>>(0);
        QObject::connect(&rig.Player(), &vell::audio::SfxPlayerImpl::progress, &rig.Player(),
                         [laterReports](double progress) {
                             if (progress > 0.0)
                                 ++*laterReports;
                         });
        // The stop pool's one thread is held, so that the stop's work waits.
        rig.StopPool().setMaxThreadCount(1);
        std::promise<void> release;
        rig.StopPool().start([held = release.get_future().share()] { held.wait(); });
        rig.Player().Play(0.0);
        ASSERT_TRUE(rig.WaitProgress());
        rig.Player().Stop(urgent);
        SfxDto passes = endless;
        passes.setRepeats(3);
        passes.setFadeIn(3000);
        rig.Player().ReplaceSfxData(passes);
        rig.Player().Play(0.5);
        ASSERT_TRUE(sfx_test::WaitFor([&] { return laterReports->load() > 0; }));

        release.set_value();
        ASSERT_TRUE(sfx_test::WaitFor([&] { return rig.Finished() >= 1; })) << "the first run ends";
        const int heard = laterReports->load();
        EXPECT_TRUE(sfx_test::WaitFor([&] { return laterReports->load() > heard + 10; }))
            << "the later run plays on";
        EXPECT_FALSE(rig.Player().Done());
    }
}

} // namespace
