// The player on a machine whose sound server cannot be reached.
#include "FileWaits.h"
#include "PlayerRig.h"
#include "sfx/SfxException.h"
#include "sfx/SongInterval.h"

#include <gtest/gtest.h>

namespace {

using sfx_test::PlayerRig;
using vell::audio::SfxException;

TEST(SfxPlayerWithoutServer, SettingAnOutputDeviceSaysThereIsNone)
{
    PlayerRig rig(PlayerRig::Request("beep").build());
    try {
        rig.Player().SetOutputDevice(L"tessaly_test");
        // FAIL() returns from the test instead of throwing, so the handler below sees only what
        // SetOutputDevice threw.
        FAIL() << "no exception";
    } catch (const SfxException& e) {
        EXPECT_STREQ(e.what(), "No audio devices found");
    }
}

TEST(SfxPlayerWithoutServer, APlayEndsOnceAndSaysTheOutputCouldNotStart)
{
    sfx_test::WarningCapture warnings;
    PlayerRig rig(PlayerRig::Request("beep").build());
    rig.Player().Play(0.0);
    // The run counts as not done as soon as Play returns, even though its output will fail. The
    // failure has to arrive later as an ordinary end, with one finished report, or WaitDone would
    // hang.
    EXPECT_FALSE(rig.Player().Done());
    ASSERT_TRUE(rig.WaitDone());
    EXPECT_EQ(rig.Finished(), 1);
    EXPECT_TRUE(rig.Player().Done());
    EXPECT_TRUE(warnings.Lines().filter("Sound effect output could not start: ").size() == 1) << warnings.Lines().join("\n").toStdString();
}

TEST(SfxPlayerWithoutServer, RequestsWithoutARunChangeNothing)
{
    PlayerRig rig(PlayerRig::Request("beep").build());
    rig.Player().Stop(true);
    rig.Player().Stop();
    rig.Player().FadeTo(0.2f, 100);
    rig.Player().SetPosition(0.5);
    rig.Player().Restart();
    // Work these calls may have put on the global pool runs out first; otherwise a late report
    // could slip past the zero count below.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(rig.Player().Done());
    EXPECT_EQ(rig.Finished(), 0);
    // FadeTo(0.2f, 100) had no run to fade, so the volume is not left at its target.
    EXPECT_FLOAT_EQ(rig.Player().Volume(), 1.0f);
}

TEST(SfxPlayerWithoutServer, AFileThatNeverHasDataEndsTheRunEmpty)
{
    sfx_test::WarningCapture warnings;
    vell::audio::sfx::SfxDto request = PlayerRig::Request("missing").build();
    PlayerRig rig(request);
    rig.Player().Play(0.0);
    ASSERT_TRUE(rig.WaitDone());
    EXPECT_EQ(rig.Finished(), 1);
    // The run ends through the same single report as a played one; only this warning tells the two
    // apart.
    EXPECT_EQ(warnings.Lines().filter("Sound effect has no audio to play:").size(), 1);
}

TEST(SfxPlayerWithoutServer, TheRequestIsTheOwnCopyOfThePlayer)
{
    vell::audio::SongInterval interval("1", 0, 100);
    vell::audio::sfx::SfxDto request =
        PlayerRig::Request("beep").volume(0.5f).addActiveInterval(interval).outputPath("front").build();
    vell::audio::SfxPlayerImpl player(request, std::make_shared<QThreadPool>(), std::make_shared<QThreadPool>());
    EXPECT_FLOAT_EQ(player.GetDuration(), -1.0f);
    EXPECT_TRUE(player.PlaysSameSfx(request));
    player.SetVolume(0.25f);
    player.SetPan(0.1f);
    player.SetReverb(0.3f);
    EXPECT_FLOAT_EQ(player.Volume(), 0.25f);
    // The setters changed the player's copy alone, so it no longer matches the request it was made
    // from.
    EXPECT_FALSE(player.PlaysSameSfx(request));

    vell::audio::sfx::SfxDto other = PlayerRig::Request("thunder").name("Other").eventId("sfx.9").repeats(3).fadeIn(10).fadeOut(20).volume(0.7f).build();
    player.ReplaceSfxData(other);
    EXPECT_TRUE(player.PlaysSameSfx(other));
    EXPECT_EQ(player.SfxData().eventId(), "sfx.9");
    // No interval was added to other, yet one is counted: the replacement keeps the first
    // request's interval, and PlaysSameSfx matches regardless.
    EXPECT_EQ(player.SfxData().activeIntervals().size(), 1u);
    // Neither SetVolume's 0.25 nor the replacement's 0.7 reached the caller's request.
    EXPECT_FLOAT_EQ(request.volume(), 0.5f);
}

} // namespace
