#pragma once

#include "midi_app_core/TessalyMixer.h"

#include <string>

// The show's mixer as this product keeps it: the MIDI library's mixer, which can also store
// its mix outside the show folder, for when a read-only or full show folder refuses it at
// the end of a run.
class TessalyShowMixer : public TessalyMixer {
public:
    using TessalyMixer::TessalyMixer;

    // Writes the mix, as the show folder's file would hold it, atomically into folder under
    // that file's name; returns the path written. std::runtime_error naming the file and
    // the reason when it cannot be written.
    std::string SaveCopy(const std::string& folder);
};
