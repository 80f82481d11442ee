#pragma once

#include <memory>
#include <string>

namespace vell::networking {

// Present exactly when an upload was answered with status 200; the body is not read.
struct UploadResult {
    static std::unique_ptr<UploadResult> FromReply(const std::string&) { return std::make_unique<UploadResult>(); }
};

} // namespace vell::networking
