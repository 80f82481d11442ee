// showtool play: a song rendered through the built-in synthesizer, or logged as MIDI.
#include "ShowtoolRun.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A copy of the show: closing it writes its mix into its folder.
std::string ShowCopy(const TempFolder& folder)
{
    const std::string show = folder / "show";
    std::filesystem::copy("fixtures/shows/midi-flow", show, std::filesystem::copy_options::recursive);
    return show;
}

// Every path under the folder, sorted.
std::vector<std::string> Entries(const std::filesystem::path& folder)
{
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(ShowtoolPlay, RendersASongDeterministicallyIntoAWav)
{
    TempFolder folder;
    const std::string show = ShowCopy(folder);
    const std::string wav = folder / "s2.wav";
    const ShowtoolRun run = Showtool("play " + show + " 2 --render " + wav);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("playing song 2 \"Finale\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("rendered 10.000 s to " + wav + "\n"), std::string::npos) << run.out;

    const std::string bytes = ReadWholeFile(wav);
    constexpr uint32_t kFrames = 441000; // four bars at 120 beats per minute, two seconds of tail
    ASSERT_EQ(bytes.size(), 44u + kFrames * 4);
    const Wav read = ReadWav(bytes);
    EXPECT_EQ(read.format, 1) << "PCM";
    EXPECT_EQ(read.channels, 2) << "stereo";
    EXPECT_EQ(read.rate, 44100u);
    EXPECT_EQ(read.bits, 16) << "bits per sample";
    EXPECT_EQ(read.dataBytes, kFrames * 4);

    const std::vector<int16_t> samples(read.samples.begin(), read.samples.begin() + 8 * 44100 * 2);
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
    const ShowtoolRun run = Showtool("play " + ShowCopy(folder) + " 2 --midi-log " + log);
    ASSERT_EQ(run.status, 0) << run.out;
    // The results alone: the libraries' console lines and diagnostics go to standard error.
    // The recorder is a port: the click's strokes are on channel 10 ("99 22" on the bars,
    // "99 21" on the other beats), each released at once.
    EXPECT_EQ(run.out, "playing song 2 \"Finale\"\nlogged 83 messages to " + log + "\n");
    EXPECT_EQ(ReadWholeFile(log), ReadWholeFile("golden/play-2.midilog"));
}

// The reason goes to standard error, and nothing is left where the render was to go. A
// sound font cut short (an interrupted copy: the installed font's first megabyte, or its
// header alone) looks like one by its header; its load's failure, named, ends the play at
// once instead of a render into a device that never starts.
TEST(ShowtoolPlay, RefusesWhatItCannotPlayWritingNoFile)
{
    struct Case {
        std::string environment;
        std::string arguments;
        std::string error;
    };
    TempFolder showFolder;
    const std::string show = ShowCopy(showFolder);
    const std::string noFont = showFolder / "no-such.sf2";
    const std::string textFont = showFolder / "text.sf2";
    WriteWholeFile(textFont, "not a sound font\n");
    const std::string firstMegabyte = showFolder / "first-megabyte.sf2";
    std::string bytes(1 << 20, '\0');
    std::ifstream("/usr/share/sounds/sf2/FluidR3_GM.sf2", std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    WriteWholeFile(firstMegabyte, bytes);
    const std::string header = showFolder / "header.sf2";
    WriteWholeFile(header, std::string("RIFF\x0c\0\0\0sfbkLIST\x04\0\0\0", 20));
    const auto cutShort = [](const std::string& font, const std::string& why) {
        return "showtool: \"" + font + "\" cannot be loaded as a General MIDI sound font: " + why +
               " (the Debian package fluid-soundfont-gm provides one)\n";
    };
    for (const Case& c : std::vector<Case>{
             {"", show + " 7", "showtool: No song 7 in the show data\n"},
             {"", show + "/data 2", "showtool: Cannot locate showdata file\n"},
             {"TESSALY_SOUNDFONT=" + noFont + " ", show + " 2",
              "showtool: no General MIDI sound font at \"" + noFont +
                  "\" (the Debian package fluid-soundfont-gm provides one)\n"},
             {"TESSALY_SOUNDFONT=" + textFont + " ", show + " 2",
              "showtool: \"" + textFont +
                  "\" cannot be loaded as a General MIDI sound font: FluidSynth does not read it as one (the "
                  "Debian package fluid-soundfont-gm provides one)\n"},
             {"TESSALY_SOUNDFONT=" + firstMegabyte + " ", show + " 2",
              cutShort(firstMegabyte, "SoundFont file size mismatch")},
             {"TESSALY_SOUNDFONT=" + header + " ", show + " 2",
              cutShort(header, "the file ends before its contents do; it may have been cut short")}}) {
        SCOPED_TRACE(c.environment + c.arguments);
        TempFolder folder;
        // A play that never ends is ended, and fails.
        const ShowtoolRun run = Showtool("play " + c.arguments + " --render " + (folder / "out.wav") + " 2>&1 >/dev/null",
                                         c.environment + "timeout -s KILL 60 ");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find(c.error), std::string::npos) << run.out;
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    }
}

// The file and the reason reach standard error, the show stays as it was, and no
// temporary file is left.
TEST(ShowtoolPlay, AMixThatCannotBeSavedEndsWithTheFileAndTheReason)
{
    struct Case {
        std::string name;
        std::string prelude;
        std::string reason;
    };
    for (const Case& c : std::vector<Case>{{"a folder at the name", "", "Is a directory"},
                                           {"a file-size limit", "ulimit -f 0; exec ", "File too large"}}) {
        SCOPED_TRACE(c.name);
#if defined(__SANITIZE_THREAD__)
        // The thread sanitizer's runtime writes a file of 512 KiB into TMPDIR before main
        // runs, and the kernel ends it there with SIGXFSZ under any smaller limit, before
        // showtool can ignore the signal. The other builds run this row.
        if (!c.prelude.empty())
            continue;
#endif
        TempFolder folder;
        const std::string show = ShowCopy(folder);
        const std::string mix = show + "/mixersettings";
        if (c.prelude.empty())
            std::filesystem::create_directory(mix);
        else
            WriteWholeFile(mix, "the mix before");
        const std::vector<std::string> before = Entries(folder.Path());

        const ShowtoolRun run =
            Showtool("play " + show + " 2 --midi-log " + (folder / "s2.log") + " 2>&1 >/dev/null", c.prelude);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find("showtool: Error occurred while writing mixer settings to file. Cannot write \"" + mix +
                               "\": " + c.reason + "\n"),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(run.out.find("cannot put back"), std::string::npos) << run.out;
        EXPECT_EQ(Entries(folder.Path()), before);
        if (!c.prelude.empty()) {
            EXPECT_EQ(ReadWholeFile(mix), "the mix before");
        }
    }
}

} // namespace
