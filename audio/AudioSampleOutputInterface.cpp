/*
 * Fallbacks for outputs without volume or device control: setting a gain reports false, reading
 * one gives 1.0, choosing a device throws, and overloads without a type use FirstGain.
 */
#include "vell_audio/AudioSampleOutputInterface.h"

#include <stdexcept>

namespace vell_audio {

bool AudioSampleOutputInterface::SetVolume(double, VolumeType)
{
    return false;
}

bool AudioSampleOutputInterface::SetVolume(double value)
{
    return SetVolume(value, FirstGain);
}

double AudioSampleOutputInterface::GetVolume(VolumeType)
{
    return 1.0;
}

double AudioSampleOutputInterface::GetVolume()
{
    return GetVolume(FirstGain);
}

void AudioSampleOutputInterface::SetOutputDeviceByUid(const char*)
{
    throw std::runtime_error("Not Implemented.");
}

} // namespace vell_audio
