// The bundled demo show, opened through the interface the program constructs.
#include "RecorderDestination.h"
#include "TempFolder.h"

#include "vell_tessaly/Tessaly2Interface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(DemoShowInterface, OpensACopyWithItsSongsPagesAndCleanChangeLog)
{
    TempFolder show;
    TempFolder settings;
    // The test works on a copy because the mixer may save into the show folder when the interface
    // goes.
    std::filesystem::copy(DEMO_SHOW_FOLDER, show.Path(), std::filesystem::copy_options::recursive);
    // The player takes its destination when it is constructed, so the recorder must be chosen
    // before the interface is made.
    UseRecorderDestination();
    vell::Tessaly2Interface demo(show.Path().string(), settings.Path().string(), nullptr);

    std::vector<std::string> numbers;
    for (const auto& [number, title] : demo.GetSongNamesBySongNumber())
        numbers.push_back(number);
    // Song numbers sort by value here: as plain text, "10" would come before "2".
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "10"}));
    EXPECT_EQ(demo.GetLogVersion(), "1.0");

    const std::vector<std::string> songOfPage = {"1", "1", "2", "2", "10", "10"};
    // Pages count from 1 and the vector from 0, so page 3 is checked against songOfPage[2], song
    // "2". Page 7, one past the last, must throw.
    for (uint32_t page = 1; page <= songOfPage.size(); ++page)
        EXPECT_EQ(demo.LookupPage(page).first, songOfPage[page - 1]) << "page " << page;
    EXPECT_THROW(demo.LookupPage(7), std::out_of_range);

    EXPECT_EQ(demo.GetInvertedLoopEventCount(), 0u);
    EXPECT_EQ(demo.GetTempoScaleWarnings(), "");
    EXPECT_EQ(demo.GetModifiedClickEditLog(), "");

    for (const std::string& number : numbers)
        EXPECT_NO_THROW(demo.LoadSong(number)) << "song " << number;
    demo.Shutdown();
}

TEST(DemoShowInterface, KeepsTheClickVolumeItIsGiven)
{
    TempFolder show;
    TempFolder settings;
    std::filesystem::copy(DEMO_SHOW_FOLDER, show.Path(), std::filesystem::copy_options::recursive);
    UseRecorderDestination();
    vell::Tessaly2Interface demo(show.Path().string(), settings.Path().string(), nullptr);
    // 127 is the level before any call. The value read back is the interface's own copy, so this
    // does not show what the output received.
    EXPECT_EQ(demo.GetClickVolume(), 127);
    demo.SetClickVolume(53);
    EXPECT_EQ(demo.GetClickVolume(), 53);
    demo.Shutdown();
}

} // namespace
