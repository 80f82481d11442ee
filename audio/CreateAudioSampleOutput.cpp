#include "vell_audio/CreateAudioSampleOutput.h"

#include "AudioSampleOutputImpl.h"
#include "PitchTempoAudioFilter.h"

#include <memory>

namespace vell_audio {

AudioSampleOutputInterface* CreateAudioSampleOutput(const AudioSampleContent& content,
                                                    AudioPlayerOutputInterface& player, const char* deviceUid)
{
    auto filter = std::make_unique<PitchTempoAudioFilter>();
    filter->SetPlayer(&player);
    // The filter is the output's player; it owns the output and destroys it first.
    filter->AdoptOutput(std::make_unique<AudioSampleOutputImpl>(content, *filter, deviceUid));
    return filter.release();
}

} // namespace vell_audio
