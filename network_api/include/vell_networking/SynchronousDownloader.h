#pragma once

#include "vell_networking/DownloadLimit.h"
#include "vell_networking/ProgressCallback.h"

#include <memory>
#include <string>

namespace vell::networking {

// Downloads one URL into one file, blocking the calling thread in a local event loop.
class SynchronousDownloader {
public:
    SynchronousDownloader() = default;
    SynchronousDownloader(SynchronousDownloader&&) = default;
    SynchronousDownloader& operator=(SynchronousDownloader&&) = default;

    // Takes the progress object (which may be empty) and keeps it after the call; the
    // outcome is reported to it. True when the destination now holds the whole body of
    // a status-200 reply. An empty body, a body of another size than the listed one or
    // beyond the cap (see DownloadLimit; the transfer stops as soon as that shows), a
    // change log (".logdata") that does not read as one and a name longer than the
    // system allows are failures too. On any failure the destination is untouched and no
    // temporary file remains. Gives up when no bytes have come for the settings' download
    // time-out, and returns false without a report soon after the calling QThread is
    // asked to stop.
    bool Download(const std::string& url, const std::string& destination, std::unique_ptr<ProgressCallback> progress,
                  const DownloadLimit& limit = {});

private:
    std::unique_ptr<ProgressCallback> progress;
};

} // namespace vell::networking
