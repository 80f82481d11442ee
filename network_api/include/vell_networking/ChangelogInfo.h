#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vell::networking {

// One change-log version on the server.
struct ChangelogInfo {
    uint8_t major = 0;
    uint8_t minor = 0;
    uint32_t update_time = 0;

    // The reply of the latest-version request: the members sit in the top-level object.
    // Null when the body does not read as a whole.
    static std::unique_ptr<ChangelogInfo> FromReply(const std::string& body);
};

} // namespace vell::networking
