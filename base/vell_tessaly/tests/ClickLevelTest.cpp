// The click's level is the click volume, and no track's mix reaches it: the song renders
// in this process through the built-in synthesizer, which plays the click on a channel of
// its own.
#include "ClickShow.h"
#include "LockstepSongRender.h"
#include "TempFolder.h"

#include "vell_tessaly/Tessaly2Interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Song 1 of the click show, played to its end with the player set up by mix.
std::vector<int16_t> RenderSong1(const std::string& name, const std::function<void(vell::TessalyInterface&)>& mix)
{
    TempFolder show;
    TempFolder settings;
    click_show::Write(show.Path().string());
    LockstepSongRender render(show / (name + ".wav"));
    vell::Tessaly2Interface player(show.Path().string(), settings.Path().string(), nullptr);
    player.LoadSong("1");
    mix(player);
    return render.Play(player);
}

double PeakDbfs(const std::vector<int16_t>& samples)
{
    int peak = 0;
    for (const int16_t sample : samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return 20.0 * std::log10(peak / 32768.0);
}

TEST(ClickLevel, TheClickVolumeSetsTheLevelAndNoTrackSettingReachesIt)
{
    const std::vector<int16_t> full = RenderSong1("full", [](vell::TessalyInterface&) {});
    const std::vector<int16_t> lowest = RenderSong1("lowest", [](vell::TessalyInterface& player) {
        player.SetClickVolume(53); // the mixer's -15 dB
    });
    const std::vector<int16_t> mixed = RenderSong1("mixed", [](vell::TessalyInterface& player) {
        const uint16_t drums = click_show::kDrumTrack;
        player.SetTrackIsMuted(drums, true);
        player.SetTrackIsSoloed(drums, true);
        player.SetTrackVolume(drums, 0);
        player.SetTrackPan(drums, 0);
        player.SetTrackProgramId(drums, 5);
    });
    ASSERT_GT(full.size(), 2u * 44100 * 32) << "not the song's 32 s";
    const double fullDb = PeakDbfs(full);
    EXPECT_GT(fullDb, -20.0) << "the click is heard";
    EXPECT_NEAR(fullDb - PeakDbfs(lowest), 15.0, 1.5);
    EXPECT_TRUE(mixed == full) << "a track's mix changed the click";
}

} // namespace
