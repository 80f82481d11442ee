#pragma once

#include "vell_core/VoiceTrackDescription.h"
#include "vell_core/Timeline.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vell_core_detail {

// The bytes of the Standard MIDI File that WriteStandardMidiFile writes; what
// cannot be written throws std::invalid_argument.
std::string StandardMidiFileBytes(uint16_t ticksPerQuarter, const TL::Timeline& conductor,
                                  const std::vector<vell_midi::VoiceTrackDescription>& voiceTracks);

} // namespace vell_core_detail
