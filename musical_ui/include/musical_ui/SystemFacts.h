#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vell {

// What the start-up error log says about the machine; texts in the local 8-bit encoding.
struct SystemFacts {
    struct Volume {
        std::string name;
        std::string root;
        std::string fileSystem;
        std::int64_t availableBytes = 0;
        std::int64_t totalBytes = 0;
    };

    std::string cpuArchitecture;
    std::string productType;
    std::string kernelType;
    std::string kernelVersion;
    std::string hostName;
    // Only the volumes that are valid and ready, in the system's order.
    std::vector<Volume> volumes;

    // The facts of this machine, from QSysInfo and QStorageInfo.
    static SystemFacts Current();
};

} // namespace vell
