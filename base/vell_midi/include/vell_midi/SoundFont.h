#pragma once

namespace vell_midi {

// Whether a General MIDI sound font lies where the built-in synthesizer looks for one;
// without it the synthesizer plays silently.
bool HasGeneralMidiSoundFont();

// Starts loading the built-in synthesizer's sound font on a thread of its own, so that
// other start-up work goes on meanwhile; the next built-in synthesizer opened takes it,
// waiting for what is left of the load.
void PreloadGeneralMidiSoundFont();

}  // namespace vell_midi
