/*
 * Checks the catalogue from outside, by running the built program through the shell and reading
 * its files, and the encoder and noise generator from inside, by calling them.
 * SFX_CATALOGUE_PROGRAM and SFX_DATA_FOLDER must be defined as strings when this is compiled. Each
 * run gets a new temporary folder, so no run meets another's output.
 */
#include "EncodeOggVorbis.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Kept by hand beside the lists in WriteCatalogue: a sound added there is not tested until its
// path is here.
const char* const kFiles[] = {
    "vell_data/sfx/manifest.json",    "vell_data/sfx/effects/beep.sfx", "vell_data/sfx/effects/thunder.sfx",
    "vell_data/sfx/effects/click.sfx", "vell_data/sfx/ambient/rain.sfx", "vell_data/sfx/ambient/room.sfx",
};

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FreshFolder()
{
    // mkdtemp replaces the X characters in place, so pattern becomes the folder's real name.
    std::string pattern = testing::TempDir() + "sfx_catalogue_XXXXXX";
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
}

std::string RunInto(const std::string& parent, const std::string& arguments = "")
{
    const std::string folder = parent + "/sfx-data";
    // arguments stays outside the quotes so that the shell splits it: --key 0x21 arrives as two.
    const std::string command = std::string("'") + SFX_CATALOGUE_PROGRAM + "' '" + folder + "' " + arguments;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return folder;
}

TEST(SfxCatalogue, TheBuildWroteEveryFile)
{
    for (const char* file : kFiles)
        EXPECT_FALSE(Read(std::string(SFX_DATA_FOLDER) + "/" + file).empty()) << file;
}

TEST(SfxCatalogue, TwoRunsGiveTheSameBytes)
{
    const std::string first = RunInto(FreshFolder());
    const std::string second = RunInto(FreshFolder());
    for (const char* file : kFiles)
        EXPECT_EQ(Read(first + "/" + file), Read(second + "/" + file)) << file;
}

TEST(SfxCatalogue, EffectsAreOggScrambledWithTheKey)
{
    const std::string folder = RunInto(FreshFolder(), "--key 0x21");
    const std::string beep = Read(folder + "/vell_data/sfx/effects/beep.sfx");
    // Ends the test on a short file, before the loop reads past its end.
    ASSERT_GE(beep.size(), 4u);
    std::string head;
    for (int i = 0; i < 4; ++i)
        head += static_cast<char>(beep[i] ^ 0x21);
    EXPECT_EQ(head, "OggS");
}

TEST(SfxCatalogue, EncodingIsDeterministic)
{
    const std::vector<int16_t> noise = sfx_catalogue::Noise(4410, 2, 8000);
    EXPECT_EQ(sfx_catalogue::EncodeOggVorbis(noise, 2, 44100), sfx_catalogue::EncodeOggVorbis(noise, 2, 44100));
    EXPECT_EQ(noise, sfx_catalogue::Noise(4410, 2, 8000));
}

} // namespace
