#pragma once

#include "DemoSong.h"
#include "SongBars.h"
#include "vell_core/SongDescription.h"

namespace demo_show {

// The MIDI channels (voice track ids) of the band.
constexpr uint16_t kPianoTrack = 1;
constexpr uint16_t kBassTrack = 2;
constexpr uint16_t kVocalTrack = 3;
constexpr uint16_t kDrumTrack = 9;

// Arranges a song for the band: its timeline, the tune with chords on the piano
// track, a bass line, the sung line and a drum part, all from fixed patterns. The piano
// carries a name the mixer knows as an instrument's, so that the tune is heard; the
// sung line is the vocal track, which starts muted.
vell_midi::SongDescription ArrangeSong(const DemoSong& song, const SongBars& bars);

} // namespace demo_show
