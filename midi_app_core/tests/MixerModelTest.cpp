// The mix of a song: its defaults, which tracks are vocal, when stored settings are
// dropped, and where a track's program comes from.
#include "MixerFixture.h"

#include "midi_app_core/SongMixer.h"

#include "vell_core/CallbackDispatcher.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(SongMixerModel, ANewSongHasTheDefaultsAndMutesEveryVocalTrack)
{
    // Only the exact instrument names count as not vocal: another case, a trailing space or an
    // added number makes a track vocal, and so does an empty name.
    const std::map<std::string, bool> vocal = {
        {"Piano", false}, {"Piano/Conductor", false}, {"Guitar", false}, {"Bass", false}, {"Drum Kit", false},
        {"Drums", false}, {"piano", true},           {"Piano 2", true}, {"Drums ", true}, {"Alto", true},
        {"", true}};
    kit::ptr_map<uint16_t, vell_midi::VoiceTrack> tracks;
    uint16_t id = 0;
    for (const auto& [name, isVocal] : vocal) {
        // The map hands out its names in byte order, so "" gets id 0, "Alto" 1 and "Bass" 2, which
        // the lookups further down rely on. The id serves as default program too, so that each
        // track has a different one to check.
        tracks.emplace(id, id, name, static_cast<uint8_t>(id), false, std::vector<vell_midi::ChannelEvent>{});
        ++id;
    }
    SongMixer song("1", tracks);
    EXPECT_TRUE(song.GetVocalTracksAreMuted());
    for (const auto& [trackId, track] : tracks) {
        SCOPED_TRACE("\"" + track.GetTrackName() + "\"");
        const TessalyTrackSettings& settings = song.GetTrackSettings(trackId);
        EXPECT_EQ(settings.GetVolume(), 90);
        EXPECT_EQ(settings.GetPan(), 64);
        EXPECT_FALSE(settings.GetHasProgramId());
        EXPECT_THROW(settings.GetProgramId(), std::logic_error);
        EXPECT_EQ(settings.GetDefaultProgramId(), trackId);
        EXPECT_EQ(settings.GetIsVocalTrack(), vocal.at(track.GetTrackName()));
        EXPECT_EQ(settings.GetIsMuted(), vocal.at(track.GetTrackName()));
        EXPECT_EQ(song.GetTrackNamesByTrackId().at(trackId), track.GetTrackName());
    }
    // The ids run from 0 to 10, so 99 belongs to no track.
    EXPECT_THROW(song.GetTrackSettings(99), std::out_of_range);

    TessalyTrackSettings& alto = song.GetTrackSettings(1);
    TessalyTrackSettings& bass = song.GetTrackSettings(2);
    ASSERT_EQ(alto.GetTrackName(), "Alto");
    ASSERT_EQ(bass.GetTrackName(), "Bass");
    // Vocals start out muted, so they are unmuted first; the toggle below then has to mute Alto
    // again while Bass keeps the mute set by hand.
    song.SetVocalTracksAreMuted(false);
    alto.SetVolume(10);
    bass.SetIsMuted(true);
    EXPECT_FALSE(alto.GetIsMuted());
    song.ToggleVocalTracksAreMuted();
    EXPECT_TRUE(alto.GetIsMuted());
    EXPECT_TRUE(bass.GetIsMuted()) << "a track that is not vocal keeps its flag";
    // Alto and Bass are read through the references taken before, so the reset has to change the
    // settings in place and not replace the objects. Volume 10 and the muted Bass are what it has
    // to undo.
    song.ResetToDefaultSettings();
    EXPECT_EQ(alto.GetVolume(), 90);
    EXPECT_TRUE(alto.GetIsMuted());
    EXPECT_FALSE(bass.GetIsMuted());
}

TEST(SongMixerModel, AProgramOfItsOwnIsKeptUntilCleared)
{
    TessalyTrackSettings settings(3, "Bass", 33);
    // Program 0 is a real choice and must not be taken for "none".
    settings.SetProgramId(0);
    EXPECT_TRUE(settings.GetHasProgramId());
    EXPECT_EQ(settings.GetProgramId(), 0);
    settings.SetNoProgramId();
    try {
        settings.GetProgramId();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Does not have programId. Cannot return programId.");
    }
}

using MixerModel = MixerFixture;

// A file that fits the show data no longer is dropped for every song when one track of
// one song is renamed, gets another default program, or the songs or tracks differ.
TEST_F(MixerModel, AChangedShowDropsTheStoredSettingsOfAllSongs)
{
    const std::vector<MixerSong> show = {{"1", {{1, "Piano", 0}, {2, "Alto", 52}}}, {"2", {{1, "Piano", 0}}}};
    const auto stored = MakeShowData(show);
    // Volume 100, the unmuted Alto and program 7 in song 2 all differ from the defaults, so kept
    // settings cannot be mistaken for dropped ones.
    const std::string changed = MixerBytes()
                                    .Text("TessalyMixerSettings")
                                    .Word(2)
                                    .Song("1", 0, 2)
                                    .Track(1, "Piano", 100, 64, -1, 0, 0, 0, 0)
                                    .Track(2, "Alto", 100, 64, -1, 52, 0, 0, 0)
                                    .Song("2", 1, 1)
                                    .Track(1, "Piano", 100, 64, 7, 0, 0, 0, 0)
                                    .Get();
    WriteWholeFile(SettingsFile(), changed);
    EXPECT_EQ(MakeMixer(*stored)->Bytes(), changed) << "kept while the show fits";

    // Each case departs from the stored show in one point. Renaming the track in song 2 leaves
    // song 1 as it was stored, yet song 1 has to fall back to its defaults as well.
    struct Case {
        const char* name;
        std::vector<MixerSong> songs;
    } cases[] = {
        {"a track renamed", {{"1", {{1, "Piano", 0}, {2, "Alto", 52}}}, {"2", {{1, "Keys", 0}}}}},
        {"a default program changed", {{"1", {{1, "Piano", 0}, {2, "Alto", 53}}}, {"2", {{1, "Piano", 0}}}}},
        {"a track more", {{"1", {{1, "Piano", 0}, {2, "Alto", 52}}}, {"2", {{1, "Piano", 0}, {3, "Bass", 0}}}}},
        {"a track less", {{"1", {{1, "Piano", 0}}}, {"2", {{1, "Piano", 0}}}}},
        {"a song more", {{"1", {{1, "Piano", 0}, {2, "Alto", 52}}}, {"2", {{1, "Piano", 0}}}, {"3", {}}}},
        {"a song less", {{"1", {{1, "Piano", 0}, {2, "Alto", 52}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, because the pass before removed the file.
        WriteWholeFile(SettingsFile(), changed);
        const auto showData = MakeShowData(c.songs);
        auto mixer = MakeMixer(*showData);
        // The first mixer has read the file by now. With the file gone, the second one made for
        // the comparison can only have the defaults.
        std::filesystem::remove(SettingsFile());
        EXPECT_EQ(mixer->Bytes(), MakeMixer(*showData)->Bytes()) << "the defaults";
    }
}

TEST_F(MixerModel, ATracksProgramIsItsOwnElseTheReportedElseTheDefault)
{
    const auto showData = MakeShowData({{"1", {{1, "Piano", 5}, {2, "Alto", 52}}}});
    auto mixer = MakeMixer(*showData);
    Show().LoadSong("1");
    // Nothing is set or reported yet, so the default program of the show data answers.
    EXPECT_EQ(mixer->GetTrackProgramId(1), 5);
    // Programs by track id; the show data has no track 4.
    std::map<uint16_t, uint8_t> report = {{1, 7}, {4, 9}};
    notify::callbackDispatcher.Notify(notify::names::currentProgramIds, &report);
    // The report has taken effect as soon as Notify returns, and 7 now goes before the default 5.
    EXPECT_EQ(mixer->GetTrackProgramId(1), 7);
    mixer->SetTrackProgramId(1, 40);
    // The track's own program goes before the reported 7.
    EXPECT_EQ(mixer->GetTrackProgramId(1), 40);
    EXPECT_THROW(mixer->GetTrackProgramId(4), std::out_of_range) << "a report for an unknown track is skipped";
}

// The handlers of a song the mixer does not hold throw before they change anything;
// the dispatcher logs the one line.
TEST_F(MixerModel, ASongTheMixerDoesNotHoldChangesNothing)
{
    // This mixer knows song 1 only, while the open show also has a song 2 to load.
    const auto showData = MakeShowData({{"1", {{1, "Piano", 5}}}});
    auto mixer = MakeMixer(*showData);
    Show().LoadSong("1");
    std::map<uint16_t, uint8_t> report = {{1, 7}};
    notify::callbackDispatcher.Notify(notify::names::currentProgramIds, &report);
    // Taken while song 1 is active, to be compared at the end.
    const std::string before = mixer->Bytes();

    // Captures just the loading of song 2, so that the count below is not mixed with other output.
    testing::internal::CaptureStderr();
    Show().LoadSong("2");
    const std::string log = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    // Counts how often the name occurs, moving on one character after each hit; a single hit means
    // that one failing handler was logged once.
    for (size_t at = log.find("songLoaded"); at != std::string::npos; at = log.find("songLoaded", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    // Sent while song 2 is active: if the mixer took it for track 1 of song 1, the last check of
    // the program would find 8 and not 7.
    report = {{1, 8}};
    notify::callbackDispatcher.Notify(notify::names::currentProgramIds, &report);
    // Called directly, without the dispatcher in between, the handler lets its exception through
    // to the test.
    EXPECT_THROW(mixer->OnSongLoaded(), std::out_of_range);

    // Deaf from here on, the mixer sees song 1 again with what it had.
    notify::callbackDispatcher.RemoveCallbacksForTarget(static_cast<Mixer*>(mixer.get()));
    // The mixer's handler does not run for this load, so it cannot restore anything; the 7 below
    // must have been there all along.
    Show().LoadSong("1");
    EXPECT_EQ(mixer->GetTrackProgramId(1), 7);
    EXPECT_EQ(mixer->Bytes(), before);
}

} // namespace
