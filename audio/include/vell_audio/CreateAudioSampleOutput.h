#pragma once

#include "vell_audio/AudioPlayerOutputInterface.h"
#include "vell_audio/AudioSampleContent.h"
#include "vell_audio/AudioSampleOutputInterface.h"

namespace vell_audio {

// The player's output on the system's default device, with the pitch and tempo
// filter in front; the caller owns it, the player must outlive it. Throws
// VELLAudioError when the output cannot be built.
AudioSampleOutputInterface* CreateAudioSampleOutput(const AudioSampleContent& content,
                                                    AudioPlayerOutputInterface& player, const char* deviceUid);

} // namespace vell_audio
