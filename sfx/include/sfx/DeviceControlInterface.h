#pragma once

#include "sfx/AudioDevice.h"

#include <vector>

namespace vell::audio {

// Lists the machine's audio output devices.
class DeviceControlInterface {
public:
    virtual ~DeviceControlInterface() = default;
    virtual std::vector<AudioDevice> GetOutputDevices() const = 0;
};

} // namespace vell::audio
