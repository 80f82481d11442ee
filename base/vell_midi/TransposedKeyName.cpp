#include "TransposedKeyName.h"

#include <array>

namespace vell_midi {
namespace {

const std::array<const char*, 12> kMajorNames = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
const std::array<const char*, 12> kMinorNames = {"Cm",  "C#m", "Dm", "Ebm", "Em",  "Fm",
                                                 "F#m", "Gm",  "G#m", "Am", "Bbm", "Bm"};

int PitchClass(int value)
{
    return ((value % 12) + 12) % 12;
}

} // namespace

std::string TransposedKeyName(const TL::Key& key, int halfSteps)
{
    // Each sharp moves the major tonic a fifth (7 half steps) up from C; the minor
    // tonic lies a minor third below it.
    const int majorTonic = PitchClass(key.sharps() * 7);
    const int tonic = key.minor() ? PitchClass(majorTonic + 9) : majorTonic;
    const int moved = PitchClass(tonic + halfSteps);
    return key.minor() ? kMinorNames[moved] : kMajorNames[moved];
}

} // namespace vell_midi
