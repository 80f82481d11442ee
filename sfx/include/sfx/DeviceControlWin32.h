#pragma once

#include "sfx/DeviceControlInterface.h"

#include <memory>

namespace vell::audio {

class DeviceControlWin32Impl;

// The device listing the program calls: a facade that owns its implementation.
// A moved-from facade lists nothing.
class DeviceControlWin32 : public DeviceControlInterface {
public:
    DeviceControlWin32();
    ~DeviceControlWin32() override;
    DeviceControlWin32(DeviceControlWin32&& other) noexcept;
    DeviceControlWin32& operator=(DeviceControlWin32&& other) noexcept;
    DeviceControlWin32(const DeviceControlWin32&) = delete;
    DeviceControlWin32& operator=(const DeviceControlWin32&) = delete;

    std::vector<AudioDevice> GetOutputDevices() const override;

private:
    std::unique_ptr<DeviceControlWin32Impl> impl_;
};

} // namespace vell::audio
