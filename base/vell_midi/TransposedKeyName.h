#pragma once

#include "vell_core/Key.h"

#include <string>

namespace vell_midi {

// The name of the key moved by halfSteps, spelled as the display spells every key:
// C Db D Eb E F F# G Ab A Bb B, and for minor keys Cm C#m Dm Ebm Em Fm F#m Gm G#m Am
// Bbm Bm.
std::string TransposedKeyName(const TL::Key& key, int halfSteps);

} // namespace vell_midi
