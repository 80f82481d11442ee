#pragma once

#include "vell_networking/ProgressCallback.h"

#include <memory>
#include <string>

namespace vell::networking {

// Downloads one URL into one file (a change log, kept exactly as delivered), blocking
// the calling thread in a local event loop.
class VELLDownloader {
public:
    VELLDownloader() = default;
    VELLDownloader(VELLDownloader&&) = default;
    VELLDownloader& operator=(VELLDownloader&&) = default;

    // Replaces the destination only with the whole, non-empty body of a status-200 reply,
    // which for a change log (".logdata") must also read as one; the transfer stops as
    // soon as the body passes 16 MiB (DownloadLimit::kChangeLogCap). Any other outcome leaves
    // it byte for byte as it was and throws std::runtime_error with
    // "Download failed with code <code>: <text>", the text saying why.
    void Download(const std::string& url, const std::string& destination);

private:
    std::unique_ptr<ProgressCallback> progress; // records the failure, prints nothing
};

} // namespace vell::networking
