// The mix reaching the MIDI output through the product's interface, and coming back
// when the show opens again.
#include "ProductFixture.h"

#include "midi_app_core/MidiPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using notify::GuiEventKind;

// Keeps the recorded order, one text per message, so that Has can match a whole message and
// CountStarting its first bytes.
std::vector<std::string> Sent(const std::vector<vell_midi::Recorder::Message>& messages)
{
    std::vector<std::string> sent;
    for (const auto& message : messages)
        sent.push_back(Hex(message));
    return sent;
}

bool Has(const std::vector<std::string>& sent, const std::string& hex)
{
    return std::find(sent.begin(), sent.end(), hex) != sent.end();
}

size_t CountStarting(const std::vector<std::string>& sent, const std::string& prefix)
{
    // Searching from position 0 matches only at the start of a text: "B2 07" counts "B2 07 64" but
    // not "B1 B2 07".
    return static_cast<size_t>(
        std::count_if(sent.begin(), sent.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
}

using MixerPlayer = ProductFixture;

TEST_F(MixerPlayer, ALoadedSongSendsTheMixOfItsAudibleTracksOnly)
{
    Show().LoadSong("1");
    const std::vector<std::string> sent = Sent(TakeMessages());
    // The low digit of the status byte is the track id here: B1 07 5A sets controller 7, the
    // volume, of track 1 to 90, and B1 0A 40 sets controller 10, the pan, to 64.
    for (const char* expected : {"B1 07 5A", "B1 0A 40", "B9 07 5A", "B9 0A 40"})
        EXPECT_TRUE(Has(sent, expected)) << expected;
    EXPECT_EQ(CountStarting(sent, "B2 07"), 0u);
    EXPECT_EQ(CountStarting(sent, "B2 0A"), 0u);
    EXPECT_EQ(Show().GetTrackNamesByTrackId(), (std::map<uint16_t, std::string>{{1, "Piano"}, {2, "Alto"}, {9, "Drum Kit"}}));
    EXPECT_TRUE(Show().GetTrackIsVocalTrack(2));
    EXPECT_TRUE(Show().GetTrackIsMuted(2));

    Show().Play();
    Advance(3 * kSecond);
    const std::vector<std::string> played = Sent(TakeMessages());
    EXPECT_GT(CountStarting(played, "91"), 0u);
    EXPECT_EQ(CountStarting(played, "92"), 0u) << "no note of the muted vocal track";
}

TEST_F(MixerPlayer, ASilentTrackKeepsItsChangesUntilItIsHeard)
{
    Show().LoadSong("1");
    // Drops what loading the song sent, so that the check for silence below sees the three changes
    // alone.
    TakeMessages();
    Show().SetTrackVolume(2, 100);
    Show().SetTrackPan(2, 10);
    Show().SetTrackProgramId(2, 20);
    EXPECT_TRUE(TakeMessages().empty()) << "Alto is muted";
    EXPECT_EQ(Show().GetTrackVolume(2), 100);

    Show().SetTrackIsMuted(2, false);
    const std::vector<std::string> unmuted = Sent(TakeMessages());
    // The values set above in hex: volume 100 is 64, pan 10 is 0A and program 20 is 14.
    for (const char* expected : {"B2 07 64", "B2 0A 0A", "C2 14"})
        EXPECT_TRUE(Has(unmuted, expected)) << expected;
    Show().Play();
    Advance(3 * kSecond);
    EXPECT_GT(CountStarting(Sent(TakeMessages()), "92"), 0u) << "Alto plays from then on";
}

TEST_F(MixerPlayer, ASoloAloneSendsNothingAndTheCallerSilencesTheOthers)
{
    Show().LoadSong("1");
    TakeMessages();
    Show().SetTrackIsSoloed(9, true);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(Show().GetTrackIsSoloed(9));

    // The test does the caller's part here: track 1 gets a flag of its own, apart from the solo
    // flag of track 9.
    Show().SetTrackIsMutedByOtherSolo(1, true);
    Show().Play();
    Advance(3 * kSecond);
    const std::vector<std::string> played = Sent(TakeMessages());
    EXPECT_EQ(CountStarting(played, "91"), 0u) << "track 1 is silenced by the solo";
    EXPECT_GT(CountStarting(played, "99"), 0u);
    // Song 1 has the tracks 1, 2 and 9, so id 5 is out of range.
    EXPECT_THROW(Show().SetTrackVolume(5, 1), std::out_of_range);
}

TEST_F(MixerPlayer, AReportedProgramReachesTheGuiForATrackWithoutItsOwn)
{
    Show().LoadSong("1");
    Show().SetTrackProgramId(9, 5);
    // Clears the events of loading and of the program set above, which leaves those of playback to
    // be counted.
    TakeEvents();
    Show().Play();
    Advance(kSecond);
    std::vector<int> programs;
    for (const auto& event : TakeEvents()) {
        if (event.kind == GuiEventKind::ProgramChange)
            programs.push_back(event.value);
    }
    // Song 1's MIDI data gives the piano program 2; its default in the show data is 0.
    EXPECT_NE(std::find(programs.begin(), programs.end(), 1 * 256 + 2), programs.end());
    // A value is the track id times 256 plus the program: 258 is program 2 on track 1. Dividing by
    // 256 gives the track back, so this counts reports for track 9 whatever their program.
    EXPECT_EQ(std::count_if(programs.begin(), programs.end(), [](int v) { return v / 256 == 9; }), 0);
    EXPECT_EQ(Show().GetTrackProgramId(1), 2);
    EXPECT_EQ(Show().GetTrackProgramId(9), 5);
}

TEST_F(MixerPlayer, TheMixComesBackWhenTheShowOpensAgain)
{
    Show().LoadSong("1");
    Show().SetTrackVolume(1, 100);
    Show().Shutdown();
    // The first show must be gone before its folder is opened again. The folder belongs to the
    // fixture, so the saved mix outlives the show.
    show_.reset();
    ASSERT_TRUE(std::filesystem::exists(showFolder_ + "/mixersettings"));

    show_ = std::make_unique<OpenShow>(showFolder_, settings_.Path().string(), nullptr);
    TakeMessages();
    Show().LoadSong("1");
    EXPECT_TRUE(Has(Sent(TakeMessages()), "B1 07 64"));
    EXPECT_EQ(Show().GetTrackVolume(1), 100);

    Show().ResetMixerToDefaultSettings();
    EXPECT_EQ(Show().GetTrackVolume(1), 90);
    EXPECT_TRUE(Has(Sent(TakeMessages()), "B1 07 5A"));
}

} // namespace
