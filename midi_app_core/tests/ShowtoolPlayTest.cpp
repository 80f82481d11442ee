// showtool play: a song rendered through the built-in synthesizer, or logged as MIDI.
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs showtool with arguments; its standard output is kept, its standard error passes.
Outcome Showtool(const std::string& arguments)
{
    Outcome run;
    FILE* pipe = popen((std::string(SHOWTOOL) + " " + arguments).c_str(), "r");
    if (pipe == nullptr)
        return run;
    char chunk[4096];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        run.out.append(chunk, count);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

uint32_t Read32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

uint16_t Read16(const std::string& bytes, size_t at)
{
    uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

// A copy of the show: closing it writes its mix into its folder.
std::string ShowCopy(const TempFolder& folder)
{
    const std::string show = folder / "show";
    std::filesystem::copy("fixtures/shows/midi-flow", show, std::filesystem::copy_options::recursive);
    return show;
}

TEST(ShowtoolPlay, RendersASongDeterministicallyIntoAWav)
{
    TempFolder folder;
    const std::string show = ShowCopy(folder);
    const std::string wav = folder / "s2.wav";
    const Outcome run = Showtool("play " + show + " 2 --render " + wav);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("playing song 2 \"Finale\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("rendered 10.000 s to " + wav + "\n"), std::string::npos) << run.out;

    const std::string bytes = ReadWholeFile(wav);
    constexpr uint32_t kFrames = 441000; // four bars at 120 beats per minute, two seconds of tail
    ASSERT_EQ(bytes.size(), 44u + kFrames * 4);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(Read16(bytes, 20), 1) << "PCM";
    EXPECT_EQ(Read16(bytes, 22), 2) << "stereo";
    EXPECT_EQ(Read32(bytes, 24), 44100u);
    EXPECT_EQ(Read16(bytes, 34), 16) << "bits per sample";
    EXPECT_EQ(Read32(bytes, 40), kFrames * 4);

    std::vector<int16_t> samples(8 * 44100 * 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    double sum = 0.0;
    for (int16_t sample : samples)
        sum += (sample / 32768.0) * (sample / 32768.0);
    EXPECT_GT(10.0 * std::log10(sum / static_cast<double>(samples.size())), -50.0);

    // Closing a show stores its mix in it; playing from the command line leaves the show as it was.
    const std::string mix = show + "/mixersettings";
    EXPECT_FALSE(std::filesystem::exists(mix));
    {
        std::ofstream(mix, std::ios::binary) << "not a mix";
    }

    const std::string again = folder / "again.wav";
    ASSERT_EQ(Showtool("play " + show + " 2 --render " + again).status, 0);
    EXPECT_TRUE(ReadWholeFile(again) == bytes) << "a second render differs";
    EXPECT_EQ(ReadWholeFile(mix), "not a mix");
}

TEST(ShowtoolPlay, LogsTheMidiMessagesWithTheirTimes)
{
    TempFolder folder;
    const std::string log = folder / "s2.log";
    const Outcome run = Showtool("play " + ShowCopy(folder) + " 2 --midi-log " + log);
    ASSERT_EQ(run.status, 0) << run.out;
    // The results alone: the libraries' console lines and diagnostics go to standard error.
    EXPECT_EQ(run.out, "playing song 2 \"Finale\"\nlogged 51 messages to " + log + "\n");
    EXPECT_EQ(ReadWholeFile(log), ReadWholeFile("golden/play-2.midilog"));
}

// The reason goes to standard error, and nothing is left where the render was to go.
TEST(ShowtoolPlay, RefusesAnUnknownSongOrAFolderWithoutShowDataWritingNoFile)
{
    struct Case {
        std::string arguments;
        std::string error;
    };
    TempFolder showFolder;
    const std::string show = ShowCopy(showFolder);
    for (const Case& c : std::vector<Case>{{show + " 7", "showtool: No song 7 in the show data\n"},
                                           {show + "/data 2", "showtool: Cannot locate showdata file\n"}}) {
        SCOPED_TRACE(c.arguments);
        TempFolder folder;
        const Outcome run = Showtool("play " + c.arguments + " --render " + (folder / "out.wav") + " 2>&1 >/dev/null");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find(c.error), std::string::npos) << run.out;
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    }
}

} // namespace
