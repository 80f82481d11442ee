#include "vell_midi/SoundFont.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

bool Mapped(const std::string& library)
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find(library) != std::string::npos;
}

}  // namespace

// The synthesizer library and the forty it brings are not loaded with the program: that
// made every start later. The first question about the sound font opens it.
TEST(FluidLibrary, IsOpenedAtItsFirstUseAndNotBefore)
{
    EXPECT_FALSE(Mapped("libfluidsynth"));
    (void)vell_midi::MissingSoundFont();
    EXPECT_TRUE(Mapped("libfluidsynth"));
}
