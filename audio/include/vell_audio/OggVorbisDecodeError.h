#pragma once

#include "vell_audio/VELLAudioError.h"

namespace vell_audio {

// An Ogg Vorbis stream could not be opened or decoded.
class OggVorbisDecodeError : public VELLAudioError {
public:
    explicit OggVorbisDecodeError(const std::string& text) : VELLAudioError(text) {}
};

} // namespace vell_audio
