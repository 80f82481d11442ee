#pragma once

#include "vell_core/VoiceTrackDescription.h"
#include "vell_core/Timeline.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vell_midi {

// Writes a Standard MIDI File of format 1 atomically: track 0 the conductor track
// (the timeline's tempos, meters and keys), then one track per voice track in the
// order given, named after it. Events out of tick order throw std::invalid_argument.
void WriteStandardMidiFile(const std::string& path, uint16_t ticksPerQuarter, const TL::Timeline& conductor,
                           const std::vector<VoiceTrackDescription>& voiceTracks);

} // namespace vell_midi
