#pragma once

#include "vell_audio/VELLAudioError.h"

namespace vell_audio {

// A song's audio file could not be loaded.
class AudioSampleContentError : public VELLAudioError {
public:
    explicit AudioSampleContentError(const std::string& text) : VELLAudioError(text) {}
};

} // namespace vell_audio
