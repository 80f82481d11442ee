#pragma once

#include "sfx/DeviceControlInterface.h"

namespace vell::audio {

// Lists ALSA's playback devices, in ALSA's order, with ids the song player's output
// accepts. Holds no state: each listing asks ALSA again.
class DeviceControlWin32Impl : public DeviceControlInterface {
public:
    std::vector<AudioDevice> GetOutputDevices() const override;
};

} // namespace vell::audio
