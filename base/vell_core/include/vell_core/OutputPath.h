#pragma once

#include <string>

namespace CL {

// A named audio output of the show and the device it goes to.
class OutputPath {
public:
    OutputPath() = default;
    OutputPath(std::string id, std::string name, std::string deviceId, std::string deviceName = {});

    const std::string& GetId() const { return id_; }
    const std::string& GetName() const { return name_; }
    const std::string& GetDeviceId() const { return deviceId_; }
    const std::string& GetDeviceName() const { return deviceName_; }

    friend bool operator==(const OutputPath& a, const OutputPath& b);
    friend bool operator!=(const OutputPath& a, const OutputPath& b) { return !(a == b); }
    // By id, then name, device id and device name.
    friend bool operator<(const OutputPath& a, const OutputPath& b);

private:
    std::string id_;
    std::string name_;
    std::string deviceId_;
    std::string deviceName_;
};

} // namespace CL
