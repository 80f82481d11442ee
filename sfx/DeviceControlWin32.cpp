#include "sfx/DeviceControlWin32.h"

#include "sfx/DeviceControlWin32Impl.h"

namespace vell::audio {

DeviceControlWin32::DeviceControlWin32()
    : impl_(std::make_unique<DeviceControlWin32Impl>())
{
}

DeviceControlWin32::~DeviceControlWin32() = default;
DeviceControlWin32::DeviceControlWin32(DeviceControlWin32&& other) noexcept = default;
DeviceControlWin32& DeviceControlWin32::operator=(DeviceControlWin32&& other) noexcept = default;

std::vector<AudioDevice> DeviceControlWin32::GetOutputDevices() const
{
    if (!impl_)
        return {};
    return impl_->GetOutputDevices();
}

} // namespace vell::audio
