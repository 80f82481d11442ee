#pragma once

#include "vell_audio/VELLAudioError.h"

namespace vell_audio {

// The base of the failures of sample-count arithmetic.
class SampleCountError : public VELLAudioError {
public:
    explicit SampleCountError(const std::string& text) : VELLAudioError(text) {}
};

} // namespace vell_audio
