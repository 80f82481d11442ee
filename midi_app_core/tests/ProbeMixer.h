#pragma once

#include "midi_app_core/TessalyMixer.h"

#include <sstream>
#include <string>

// The show's mixer with its file and stream operations in reach of the tests.
class ProbeMixer : public TessalyMixer {
public:
    using TessalyMixer::TessalyMixer;
    using TessalyMixer::LoadFromFile;
    using TessalyMixer::OnSongLoaded;
    using TessalyMixer::SaveToFile;

    // What a save would write.
    std::string Bytes()
    {
        std::ostringstream stream(std::ios::out | std::ios::binary);
        WriteToStream(stream);
        return stream.str();
    }
};
