/*
 * Fetches a file under the change-log cap and turns a failed transfer into std::runtime_error,
 * with the text its progress object recorded.
 */
#include "vell_networking/VELLDownloader.h"

#include "FileTransfer.h"

#include <stdexcept>

namespace vell::networking {

namespace {

// Keeps the failure text for the exception instead of printing it.
class FailureRecorder : public ProgressCallback {
public:
    explicit FailureRecorder(const std::string& name) : ProgressCallback(name) { verbosity = 0; }

    void DownloadFailed(int code, const std::string& text) override { failure = FailureText(code, text); }

    std::string failure;
};

} // namespace

void VELLDownloader::Download(const std::string& url, const std::string& destination)
{
    auto recorder = std::make_unique<FailureRecorder>(destination);
    // Taken before the move, which leaves recorder null; progress then owns the object, so the
    // reference stays good.
    FailureRecorder& failures = *recorder;
    progress = std::move(recorder);
    DownloadLimit limit;
    limit.cap = DownloadLimit::kChangeLogCap;
    // An empty text means no failure was reported, so the transfer counts as stopped.
    if (!TransferFile(url, destination, progress.get(), limit))
        throw std::runtime_error(failures.failure.empty() ? "Download of \"" + destination + "\" was stopped."
                                                          : failures.failure);
}

} // namespace vell::networking
