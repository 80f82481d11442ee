/*
 * Pairs a name without a setter with a device that can be replaced later.
 */
#pragma once

#include "sfx/AudioDevice.h"

#include <string>

namespace vell::audio {

// A named route to one output device.
class AudioPath {
public:
    AudioPath(const std::string& name, const AudioDevice& device);

    std::string Name() const { return name_; }
    // Refers to the member itself, so it shows later replacements and must not outlive the path.
    const AudioDevice& OutputAudioDevice() const { return outputDevice_; }
    void SetOutputAudioDevice(const AudioDevice& device) { outputDevice_ = device; }

private:
    std::string name_;
    AudioDevice outputDevice_;
};

} // namespace vell::audio
