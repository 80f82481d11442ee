#pragma once

#include <string>

namespace vell::audio {

// An audio output device. deviceId points at process-lifetime storage, so copies
// may share it freely; deviceIdString holds the same id as UTF-8 and name is the
// text shown to people.
struct AudioDevice {
    AudioDevice() = default;
    AudioDevice(const wchar_t* deviceId, std::string name, std::string deviceIdString)
        : deviceId(deviceId), name(std::move(name)), deviceIdString(std::move(deviceIdString))
    {
    }

    const wchar_t* deviceId = nullptr;
    std::string name;
    std::string deviceIdString;
};

} // namespace vell::audio
