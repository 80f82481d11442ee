#pragma once

#include <cstdint>
#include <string>

namespace Keys {

// The name of a key signature, as TL::Key names it: "C", "Bb", "F#m", "Ebm"; empty for
// a number of sharps outside -7..7. minor: non-zero for a minor key.
std::string keyNameFromSig(int16_t minor, int16_t sharps);

} // namespace Keys
