/*
 * Passes a download to TransferFile, keeping the progress object as a member so that the raw
 * pointer stays valid throughout the transfer.
 */
#include "vell_networking/SynchronousDownloader.h"

#include "FileTransfer.h"

namespace vell::networking {

bool SynchronousDownloader::Download(const std::string& url, const std::string& destination,
                                     std::unique_ptr<ProgressCallback> progress, const DownloadLimit& limit)
{
    this->progress = std::move(progress);
    return TransferFile(url, destination, this->progress.get(), limit);
}

} // namespace vell::networking
