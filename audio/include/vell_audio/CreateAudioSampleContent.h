#pragma once

#include "vell_audio/AudioSampleContent.h"

#include <string>

namespace vell_audio {

// A new content holding the whole Ogg Vorbis file at path (UTF-8) decoded to
// PCM; the caller owns it. Throws AudioSampleContentError when the file cannot
// be read or contradicts itself (its text names the file and the fault), and
// OggVorbisDecodeError when it cannot be decoded.
AudioSampleContent* CreateAudioSampleContent(const std::string& path);

} // namespace vell_audio
