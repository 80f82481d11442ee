#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vell::networking {

// One change-log version with the link from which its file can be downloaded.
struct ChangelogFullInfo {
    uint8_t major = 0;
    uint8_t minor = 0;
    uint32_t update_time = 0;
    std::string download_link;
    std::string recommendedFilename;

    // Reads the object member "result"; null when the body does not read as a whole.
    static std::unique_ptr<ChangelogFullInfo> FromReply(const std::string& body);
};

using ChangelogFullInfoList = std::vector<ChangelogFullInfo>;

} // namespace vell::networking
