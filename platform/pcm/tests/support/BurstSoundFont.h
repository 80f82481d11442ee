#pragma once

#include <string>

namespace pcm_test {

// Writes a General MIDI sound font in which every program, and the drum kit,
// plays the same short burst (a 10 ms square wave at every key, without a
// loop) and then exact silence: each note's start can be found in a
// recording to the frame, by the first sound after silence, however loud.
void WriteBurstSoundFont(const std::string& path);

}  // namespace pcm_test
