#pragma once

#include <optional>
#include <string>

namespace vell_midi {

// Loads the built-in synthesizer's General MIDI sound font, as PreloadGeneralMidiSoundFont
// does, and waits for the load: why it has none (the first file there is of those it looks
// for, or the first it looks for when none is there: missing, not read as a sound font or
// failing to load, and why; TESSALY_SOUNDFONT, when set, names the only one), and the
// Debian package that provides one; none when the font loaded, for the next built-in
// synthesizer to take. Without one the synthesizer plays silently.
std::optional<std::string> MissingSoundFont();

// Starts loading the built-in synthesizer's sound font on a thread of its own, so that
// other start-up work goes on meanwhile; the next built-in synthesizer opened takes it,
// waiting for what is left of the load. A held load begins with LetHeldSoundFontLoad,
// as soon as playback waits for the font, or a second after it was started at the latest.
void PreloadGeneralMidiSoundFont(bool held = false);

// Lets a held load of the sound font begin (the program's window has shown itself).
void LetHeldSoundFontLoad();

// Waits until every built-in synthesizer opened while its sound font was loading has
// it, or knows it has none. Playback waits here, so that no note of a song is due
// before the synthesizer can sound it.
void WaitForSoundFont();

}  // namespace vell_midi
