// The product's interface over a show folder: what it hands out, what it refuses, and
// how it goes.
#include "ProductFixture.h"

#include "midi_app_core/MidiPlayer.h"

#include "harness/RecordingOscCallback.h"

#include "player_core/NoShowData.h"
#include "player_core/gui/GuiUpdateInstance.h"

#include "kit/NotImplementedError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The original file, not the copy the show is opened from; copying keeps the bytes the same.
const char* const kScoreFile = "fixtures/shows/midi-flow/MidiFlow.score";

std::vector<vell_midi::Recorder::Message> NoteOns(const std::vector<vell_midi::Recorder::Message>& messages)
{
    std::vector<vell_midi::Recorder::Message> noteOns;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(noteOns), IsNoteOn);
    return noteOns;
}

std::string ReadAll(std::istream& stream)
{
    // Reads the stream's buffer directly up to its end, without looking at the stream's state
    // flags. A test that cares about failure has to check fail() itself.
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

using ProductInterface = ProductFixture;

TEST_F(ProductInterface, HandsOutTheScoreArchiveAsOneStream)
{
    ScoreStream* score = Show().GetScoreTar();
    ASSERT_NE(score, nullptr);
    // Both calls must give the same object, not a second stream over the same file.
    EXPECT_EQ(Show().GetScoreTar(), score);
    const std::string bytes = ReadWholeFile(kScoreFile);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(ReadAll(score->GetStream()), bytes);
    // The read above left the stream at its end, so asking for it again must bring it back to the
    // start.
    EXPECT_EQ(ReadAll(Show().GetScoreTar()->GetStream()), bytes) << "from the start again";
}

TEST_F(ProductInterface, ListsTheSongTitlesInNumericOrder)
{
    const Interface::SongNames expected = {{"1", "Overture"}, {"2", "Finale"}};
    EXPECT_EQ(Show().GetSongNamesBySongNumber(), expected);
    Show().LoadSong("2");
    EXPECT_EQ(Show().GetCurrentStartTickIndex(), 0u);
}

TEST_F(ProductInterface, WhatThisPlayerDoesNotDoFailsWithItsText)
{
    // Turns the outcome of a call into text, so that one comparison checks both that it throws and
    // what it says. Only std::logic_error and what derives from it is caught; another exception
    // fails the test by escaping.
    const auto message = [](const auto& call) {
        try {
            call();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
        // Reached only when the call returned normally; this text matches none of the expected
        // messages.
        return std::string("no exception");
    };
    EXPECT_EQ(message([&] { Player().GetElapsedSeconds(); }), "GetElapsedSeconds is not implemented");
    EXPECT_EQ(message([&] { Player().GetTotalDurationSeconds(); }), "GetTotalDurationSeconds is not implemented");
    EXPECT_THROW(Player().GetElapsedSeconds(), kit::NotImplementedError);
    EXPECT_EQ(message([&] { Show().Fade([] {}, 1.0f); }), "Fade not implemented in this player.");
}

// An empty callback would make every later seek fail.
TEST_F(ProductInterface, AnEmptyFullFrameCallbackIsNone)
{
    Player().SetFullFrameTimeCodeCallback({});
    Show().LoadSong("2");
    EXPECT_NO_THROW(Show().Seek(3840));
}

struct PortRecordingOscCallback : RecordingOscCallback {
    void SetDefaultDestinationPort(unsigned short p) override { port = p; }
    // Starts at 0, so that 53001 in the test can only have come through the override.
    unsigned short port = 0;
};

TEST_F(ProductInterface, HandsTheOscReceiverToTheFlowControl)
{
    // The fixture opens its show with a null receiver, so this covers the call with nobody to pass
    // the port to.
    EXPECT_NO_THROW(Show().SetOscControlDefaultPort(53001)) << "without a receiver";
    auto osc = std::make_shared<PortRecordingOscCallback>();
    // Closing first matters: assigning the new show directly would construct it while the old one
    // was still open on the same folder.
    show_.reset();
    show_ = std::make_unique<OpenShow>(showFolder_, settings_.Path().string(), osc);
    // The flow control must hold the very receiver handed to the constructor.
    EXPECT_EQ(Player().GetShowControl().GetOscCallback(), osc);
    Show().SetOscControlDefaultPort(53001);
    EXPECT_EQ(osc->port, 53001);
    EXPECT_NO_THROW(Show().DoOscProcessing(true));
}

TEST_F(ProductInterface, AFolderWithoutShowDataIsRefused)
{
    try {
        // The data folder inside the show exists but is no show folder. The fixture's own show
        // stays open meanwhile, so the failed constructor runs beside a working one.
        OpenShow refused("fixtures/shows/midi-flow/data", settings_.Path().string(), nullptr);
        FAIL() << "opened";
    } catch (const NoShowData& e) {
        EXPECT_STREQ(e.what(), "Cannot locate showdata file");
    }
    // The feed is shared by the whole process. A constructor that fails must not uninstall or
    // replace the one belonging to the show already open.
    EXPECT_EQ(gui::GetGuiUpdateIfInstalled(), &GetGuiUpdate()) << "the open show's feed stays";
}

TEST_F(ProductInterface, GoesCleanlyWhilePlayingWithOrWithoutShutdown)
{
    for (const bool shutDown : {true, false}) {
        SCOPED_TRACE(shutDown ? "shut down" : "never shut down");
        // Closes the fixture's show in the first round; in the second it is already null and this
        // does nothing.
        show_.reset();
        show_ = std::make_unique<OpenShow>(showFolder_, settings_.Path().string(), nullptr);
        Show().LoadSong("2");
        Show().Play();
        // Leaves the song in the middle of playing, so that the show closes with output still to
        // come.
        Advance(300 * kMillisecond);
        if (shutDown)
            Show().Shutdown();
        show_.reset();
        // With no show open, no feed may remain installed.
        EXPECT_EQ(gui::GetGuiUpdateIfInstalled(), nullptr);
        // Moves the clock on after the show is gone: anything it had left waiting on that clock
        // would now run against a destroyed object.
        Advance(kSecond);
    }
}

// A save killed part-way leaves its temporary file; one that old can only be such debris,
// while a young one may belong to a save still running.
TEST_F(ProductInterface, OpeningTheShowRemovesOnlyStaleTemporaryFiles)
{
    // The files have to be in place before a show opens, as opening is what removes them.
    show_.reset();
    const auto now = std::filesystem::file_time_type::clock::now();
    const std::string stale = "/.mixersettings.Ab12Cd";
    const std::string young = "/.midiCommandSettings.Ef34Gh";
    // Both folders get both files, since the show keeps its mix in one and its MIDI command
    // settings in the other.
    for (const std::string& folder : {showFolder_, settings_.Path().string()}) {
        for (const std::string& name : {stale, young})
            WriteWholeFile(folder + name, "part");
        // The files were written just now, so their age is set by hand: two hours for the stale
        // one, one minute for the young one. The test pins the limit only to somewhere between the
        // two.
        std::filesystem::last_write_time(folder + stale, now - std::chrono::hours(2));
        std::filesystem::last_write_time(folder + young, now - std::chrono::minutes(1));
    }
    show_ = std::make_unique<OpenShow>(showFolder_, settings_.Path().string(), nullptr);
    for (const std::string& folder : {showFolder_, settings_.Path().string()}) {
        EXPECT_FALSE(std::filesystem::exists(folder + stale)) << folder;
        EXPECT_TRUE(std::filesystem::exists(folder + young)) << folder;
    }
}

// A copy of the show for one test, made before the show opens.
struct ShowCopy {
    explicit ShowCopy(bool withScore)
    {
        // Copies the contents of the show straight into the temporary folder. ProductFixture
        // copies them once more into a folder of its own, so what a test's show writes does not
        // land here.
        std::filesystem::copy(kShowFolder, copy.Path(), std::filesystem::copy_options::recursive);
        if (!withScore)
            std::filesystem::remove(copy / "MidiFlow.score");
    }
    TempFolder copy;
};

class ProductInterfaceWithoutScore : private ShowCopy, public ProductFixture {
protected:
    // Bases are constructed in the order they are listed, so the copy is ready, without its score,
    // when ProductFixture takes its path. As a member it would be constructed too late.
    ProductInterfaceWithoutScore() : ShowCopy(false), ProductFixture(copy.Path().string()) {}
};

TEST_F(ProductInterfaceWithoutScore, HandsOutAFailedStream)
{
    ScoreStream* score = Show().GetScoreTar();
    // A missing score still gives an object; the failure shows in the state of its stream.
    ASSERT_NE(score, nullptr);
    std::istream& stream = score->GetStream();
    EXPECT_TRUE(stream.fail());
    EXPECT_TRUE(ReadAll(stream).empty());
}

// A copy of the show, whose change-log versions a test may save and switch.
class ProductInterfaceVersions : private ShowCopy, public ProductFixture {
protected:
    ProductInterfaceVersions() : ShowCopy(true), ProductFixture(copy.Path().string()) {}
};

// The song playing was loaded from the change log that the switch destroys: the player,
// its flow control, the position model and the GUI feed must hold nothing of it.
TEST_F(ProductInterfaceVersions, PlayingOnAfterAVersionSwitchWithoutReloadingUsesNothingOfTheOldLog)
{
    Show().LoadSong("1");
    Show().Play();
    Advance(700 * kMillisecond); // inside the vamp
    // Saving makes a second version, 1.1, so that the switch back to 1.0 is a real change of log.
    ASSERT_EQ(Show().SaveChangelog(false), "1.1");
    Show().SetChangelogFilename("MidiFlow-1.0.logdata");
    ASSERT_EQ(Show().GetLogVersion(), "1.0");
    // Drops the notes played before the switch; those counted below must come from playing after
    // it.
    TakeMessages();

    Show().Play();
    for (int step = 0; step < 30; ++step) {
        Advance(kSecond);
        // A caesura holds the song until someone continues it, so each virtual second checks for
        // the pause. Without this the remaining steps would pass in silence.
        if (Show().GetIsPaused())
            Show().Continue(); // at the caesura
    }
    EXPECT_FALSE(NoteOns(TakeMessages()).empty());
    // Goes through the other controls on the same song, still without loading it: a seek before
    // playing, a pause, a seek while paused, continuing and stopping.
    Show().Seek(3840);
    Show().Play();
    Advance(2 * kSecond);
    Show().Pause(false);
    Show().Seek(16320);
    Show().Continue();
    Advance(2 * kSecond);
    Show().Stop();
    // The check above emptied the recorder, so these notes come from playing after the seeks.
    EXPECT_FALSE(NoteOns(TakeMessages()).empty());
}

} // namespace
