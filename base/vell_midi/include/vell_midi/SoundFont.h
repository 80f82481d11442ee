#pragma once

namespace vell_midi {

// Whether a General MIDI sound font lies where the built-in synthesizer looks for one;
// without it the synthesizer plays silently.
bool HasGeneralMidiSoundFont();

}  // namespace vell_midi
