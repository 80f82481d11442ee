/*
 * Checks how a converter turns ticks into seconds from a song's start, along that song's tempo
 * map. The fixture writes a show of two songs to a temporary folder and loads it back, and each
 * test builds its own converter on the loaded data. Selecting a song sets the start and tempo map
 * for the conversions that follow, until another is selected. The last test keeps switching songs
 * on one thread while it converts on another.
 */
#include "TempFolder.h"

#include "vell_midi/TimeCodeConverter.h"

#include "vell_core/ShowData.h"
#include "vell_core/WriteShowData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using vell_midi::TimeCodeConverter;

namespace {

vell_midi::SongDescription Song(const std::string& number, uint32_t startTick, std::vector<TL::Tempo> tempos)
{
    vell_midi::SongDescription song;
    song.number = number;
    song.title = "Song " + number;
    song.startTick = startTick;
    song.midiFile = "data/" + number + ".mid";
    song.timeline.SetEndTickIndex(19200);
    song.timeline.SetAudioEndTickIndex(19200);
    song.timeline.GetMeters() = {TL::Meter(0, 4, 2)};
    for (const TL::Tempo& tempo : tempos)
        song.timeline.GetTempos().push_back(tempo);
    return song;
}

// Tick 4800 is 3.0 s into song "1" and 2.0 s into song "2".
bool IsOneOfTheSongs(double seconds)
{
    // A mixture of the two songs matches neither value: song "2"'s tempo counted from song "1"'s
    // start would give 4800 / 1920 = 2.5 s.
    return std::abs(seconds - 3.0) < 1e-9 || std::abs(seconds - 2.0) < 1e-9;
}

// Song "1" plays 120 bpm and from tick 3840 60 bpm; song "2" starts at tick 960 and
// plays 120 bpm throughout.
class TimeCode : public ::testing::Test {
protected:
    TimeCode()
    {
        vell_midi::ShowDescription show;
        show.showName = "Time";
        show.songs = {Song("1", 0, {TL::Tempo(0, 120), TL::Tempo(3840, 60)}), Song("2", 960, {TL::Tempo(0, 120)})};
        vell_midi::WriteShowData(folder_ / "Time.showdata", show);
        showData_ = std::make_unique<vell_midi::ShowData>(folder_ / "Time.showdata");
    }

    // Declared before showData_, so the folder is destroyed after the show data loaded from it.
    TempFolder folder_;
    std::unique_ptr<vell_midi::ShowData> showData_;
};

TEST_F(TimeCode, SecondsAlongTheSongsOwnTempoMap)
{
    TimeCodeConverter converter(*showData_);
    EXPECT_EQ(converter.ConvertTickIndexToSeconds(1920), 0.0); // no song yet

    // At 960 ticks per quarter note, 120 bpm is 1920 ticks a second, so tick 3840 falls at 2.0 s;
    // the next 960 ticks take a whole second at 60 bpm.
    converter.UpdateToNewSong("1", 960);
    EXPECT_DOUBLE_EQ(converter.ConvertTickIndexToSeconds(0), 0.0);
    EXPECT_DOUBLE_EQ(converter.ConvertTickIndexToSeconds(1920), 1.0);
    EXPECT_DOUBLE_EQ(converter.ConvertTickIndexToSeconds(3840), 2.0);
    EXPECT_DOUBLE_EQ(converter.ConvertTickIndexToSeconds(4800), 3.0);
    // The pair spans 40 ticks, a 24th of a quarter note: 40 / 1920 = 1/48 s at 120 bpm and twice
    // that at 60 bpm.
    const std::pair<double, double> pair = converter.GetTimeCodeSecondsPair(0);
    EXPECT_DOUBLE_EQ(pair.first, 0.0);
    EXPECT_DOUBLE_EQ(pair.second, 1.0 / 48);
    const std::pair<double, double> slower = converter.GetTimeCodeSecondsPair(3840);
    EXPECT_NEAR(slower.second - slower.first, 1.0 / 24, 1e-12);
    // The pair's second tick lies beyond 32 bits here; a sum that wrapped would land on tick 39,
    // near the song's start.
    EXPECT_GT(converter.GetTimeCodeSecondsPair(UINT32_MAX).second, converter.ConvertTickIndexToSeconds(UINT32_MAX));

    converter.UpdateToNewSong("2", 960);
    // Ticks before the song's start at 960 give 0, not a negative time.
    EXPECT_DOUBLE_EQ(converter.ConvertTickIndexToSeconds(0), 0.0);
    EXPECT_DOUBLE_EQ(converter.ConvertTickIndexToSeconds(960), 0.0);
    EXPECT_DOUBLE_EQ(converter.ConvertTickIndexToSeconds(2880), 1.0);

    EXPECT_THROW(converter.UpdateToNewSong("7", 960), std::out_of_range);
    EXPECT_THROW(converter.UpdateToNewSong("1", 0), std::invalid_argument);
    EXPECT_DOUBLE_EQ(converter.ConvertTickIndexToSeconds(2880), 1.0); // still song "2"
}

TEST_F(TimeCode, ConversionsRaceWithSongLoadsSafely)
{
    TimeCodeConverter converter(*showData_);
    // Loaded before the thread starts, because a conversion without a song gives 0.0, which is
    // neither song's time.
    converter.UpdateToNewSong("1", 960);
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int i = 0; i < 2000; ++i)
            converter.UpdateToNewSong(i % 2 == 0 ? "2" : "1", 960);
        done = true;
    });
    int conversions = 0;
    // The loader may finish before the first pass, so the count makes sure at least one conversion
    // is checked.
    while (!done || conversions == 0) {
        const double seconds = converter.ConvertTickIndexToSeconds(4800);
        const std::pair<double, double> pair = converter.GetTimeCodeSecondsPair(4800);
        // A load can fall between the two conversions, so each result is checked by itself and the
        // two need not agree.
        EXPECT_TRUE(IsOneOfTheSongs(seconds)) << seconds;
        EXPECT_TRUE(IsOneOfTheSongs(pair.first)) << pair.first;
        ++conversions;
    }
    loader.join();
}

} // namespace
