#pragma once

#include "vell_audio/OggVorbisDecodeError.h"

namespace vell_audio {

// An Ogg Vorbis stream that opens but contradicts itself: it declares more audio than its
// bytes can hold, or changes its format part-way. Its text names the fault, not the file.
class OggVorbisContentError : public OggVorbisDecodeError {
public:
    explicit OggVorbisContentError(const std::string& text) : OggVorbisDecodeError(text) {}
};

} // namespace vell_audio
