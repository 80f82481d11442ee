#pragma once

#include "vell_audio/AudioPlayerOutputInterface.h"
#include "vell_audio/AudioSampleOutputInterface.h"

namespace vell_audio {

// Stands between a player and an output: the player to the output, the output
// to the player. Both are borrowed.
class AudioFilterInterface : public AudioPlayerOutputInterface, public AudioSampleOutputInterface {
public:
    virtual void SetPlayer(AudioPlayerOutputInterface* player) = 0;
    virtual void SetOutput(AudioSampleOutputInterface* output) = 0;
};

} // namespace vell_audio
