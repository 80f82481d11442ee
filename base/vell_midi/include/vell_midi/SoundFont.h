#pragma once

#include <optional>
#include <string>

namespace vell_midi {

// Why the built-in synthesizer has no General MIDI sound font: the file it looks for
// first (the one TESSALY_SOUNDFONT names, when set, is the only one), missing or not
// read as a sound font, and the Debian package that provides one; none when a sound
// font is there. Without one the synthesizer plays silently.
std::optional<std::string> MissingSoundFont();

// Starts loading the built-in synthesizer's sound font on a thread of its own, so that
// other start-up work goes on meanwhile; the next built-in synthesizer opened takes it,
// waiting for what is left of the load. A held load begins with LetHeldSoundFontLoad,
// or as soon as playback waits for the font.
void PreloadGeneralMidiSoundFont(bool held = false);

// Lets a held load of the sound font begin (the program's window has shown itself).
void LetHeldSoundFontLoad();

// Waits until every built-in synthesizer opened while its sound font was loading has
// it, or knows it has none. Playback waits here, so that no note of a song is due
// before the synthesizer can sound it.
void WaitForSoundFont();

}  // namespace vell_midi
