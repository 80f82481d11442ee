// The product's interface over a show folder: what it hands out, what it refuses, and
// how it goes.
#include "ProductFixture.h"

#include "midi_app_core/MidiPlayer.h"

#include "harness/RecordingOscCallback.h"

#include "player_core/NoShowData.h"
#include "player_core/gui/GuiUpdateInstance.h"

#include "kit/NotImplementedError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

const char* const kScoreFile = "fixtures/shows/midi-flow/MidiFlow.score";

std::string ReadAll(std::istream& stream)
{
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

using ProductInterface = ProductFixture;

TEST_F(ProductInterface, HandsOutTheScoreArchiveAsOneStream)
{
    ScoreStream* score = Show().GetScoreTar();
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(Show().GetScoreTar(), score);
    const std::string bytes = ReadWholeFile(kScoreFile);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(ReadAll(score->GetStream()), bytes);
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
    const auto message = [](const auto& call) {
        try {
            call();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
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
    unsigned short port = 0;
};

TEST_F(ProductInterface, HandsTheOscReceiverToTheFlowControl)
{
    EXPECT_NO_THROW(Show().SetOscControlDefaultPort(53001)) << "without a receiver";
    auto osc = std::make_shared<PortRecordingOscCallback>();
    show_.reset();
    show_ = std::make_unique<OpenShow>(kShowFolder, settings_.Path().string(), osc);
    EXPECT_EQ(Player().GetShowControl().GetOscCallback(), osc);
    Show().SetOscControlDefaultPort(53001);
    EXPECT_EQ(osc->port, 53001);
    EXPECT_NO_THROW(Show().DoOscProcessing(true));
}

TEST_F(ProductInterface, AFolderWithoutShowDataIsRefused)
{
    try {
        OpenShow refused("fixtures/shows/midi-flow/data", settings_.Path().string(), nullptr);
        FAIL() << "opened";
    } catch (const NoShowData& e) {
        EXPECT_STREQ(e.what(), "Cannot locate showdata file");
    }
    EXPECT_EQ(gui::GetGuiUpdateIfInstalled(), &GetGuiUpdate()) << "the open show's feed stays";
}

TEST_F(ProductInterface, GoesCleanlyWhilePlayingWithOrWithoutShutdown)
{
    for (const bool shutDown : {true, false}) {
        SCOPED_TRACE(shutDown ? "shut down" : "never shut down");
        show_.reset();
        show_ = std::make_unique<OpenShow>(kShowFolder, settings_.Path().string(), nullptr);
        Show().LoadSong("2");
        Show().Play();
        Advance(300 * kMillisecond);
        if (shutDown)
            Show().Shutdown();
        show_.reset();
        EXPECT_EQ(gui::GetGuiUpdateIfInstalled(), nullptr);
        Advance(kSecond);
    }
}

class ProductInterfaceWithoutScore : public ProductFixture {
protected:
    ProductInterfaceWithoutScore() : ProductFixture(CopyWithoutScore()) {}

    static std::string CopyWithoutScore()
    {
        static TempFolder copy;
        std::filesystem::copy(kShowFolder, copy.Path(), std::filesystem::copy_options::recursive);
        std::filesystem::remove(copy / "MidiFlow.score");
        return copy.Path().string();
    }
};

TEST_F(ProductInterfaceWithoutScore, HandsOutAFailedStream)
{
    ScoreStream* score = Show().GetScoreTar();
    ASSERT_NE(score, nullptr);
    std::istream& stream = score->GetStream();
    EXPECT_TRUE(stream.fail());
    EXPECT_TRUE(ReadAll(stream).empty());
}

} // namespace
