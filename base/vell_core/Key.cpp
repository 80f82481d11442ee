/*
 * Names a key signature from its signed count of sharps, negative for flats, and its minor flag by
 * one table lookup.
 */
#include "vell_core/Key.h"

namespace TL {

std::string Key::as_string() const
{
    // Index sharps + 7: from seven flats to seven sharps.
    static const char* const major[] = {"Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C",
                                        "G",  "D",  "A",  "E",  "B",  "F#", "C#"};
    static const char* const minor[] = {"Abm", "Ebm", "Bbm", "Fm",  "Cm",  "Gm",  "Dm", "Am",
                                        "Em",  "Bm",  "F#m", "C#m", "G#m", "D#m", "A#m"};
    // Beyond the tables the name is empty. Inside, -3 gives index 4: "Eb" or "Cm".
    if (sharps_ < -7 || sharps_ > 7)
        return {};
    return (minor_ ? minor : major)[sharps_ + 7];
}

} // namespace TL
