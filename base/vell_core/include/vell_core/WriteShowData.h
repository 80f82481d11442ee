#pragma once

#include "vell_core/ShowDescription.h"

#include <string>

namespace vell_midi {

// Writes each song's Standard MIDI File (WriteStandardMidiFile, the voice tracks in
// the order given) and then the show data file at path, all atomically and byte for
// byte the same for the same description. A midiFile that is absolute or leaves the
// folder, or events out of order, throw std::invalid_argument before anything is
// written; a failed write throws std::runtime_error naming the path.
void WriteShowData(const std::string& path, const ShowDescription& show);

} // namespace vell_midi
