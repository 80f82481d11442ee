#pragma once

#include "vell_networking/ChangelogInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace vell::networking {

// The change-log versions on the server, in reply order.
class ChangelogInfoList {
public:
    std::vector<ChangelogInfo> logs;

    // Reads "result" then "available_logs"; null when the body does not read as a whole.
    static std::unique_ptr<ChangelogInfoList> FromReply(const std::string& body);
};

} // namespace vell::networking
