/*
 * Offers the download entry points: a whole show run as one job on the calling thread, and single
 * files started on threads that the caller collects in a list. After one or more DownloadFile
 * calls, WaitForAllThreads has to be called with the same list to learn whether they succeeded.
 */
#include "vell_networking/PerformShowDownload.h"

#include "ConsoleLines.h"
#include "ShowDownloadJob.h"
#include "StartDownloadThread.h"
#include "vell_networking/DownloadException.h"

#include <exception>

namespace vell_download {

vell::networking::ShowInfo PerformShowDownload(const std::string& accountHash,
                                               std::shared_ptr<vell::networking::DownloadCallbacks> callbacks,
                                               std::atomic<bool>* cancel, std::string dataFolder,
                                               vell::LicenseType expectedProduct, DownloadPlan* plan)
{
    try {
        ShowDownloadJob job(std::move(callbacks), cancel);
        return job.Run(accountHash, dataFolder, expectedProduct, plan);
    } catch (const std::exception& error) {
        vell::networking::PrintErrorLine(error.what());
        // A bare throw passes on the original exception with its own type; throwing error would
        // cut it down to std::exception.
        throw;
    }
}

void DownloadFile(DownloadThreads& threads, const char* name, const char* url, const char* destination,
                  std::shared_ptr<vell::networking::DownloadCallbacks> callbacks)
{
    StartDownloadThread(threads, name, url, destination, std::move(callbacks));
}

void WaitForAllThreads(DownloadThreads& threads)
{
    // All threads are waited for before any result is read, so a failure of the first does not
    // leave the others running behind the exception.
    for (const auto& thread : threads)
        thread->wait();
    // The first failed thread in list order is the one reported, and the list is then left filled;
    // it is emptied only when all succeeded.
    for (const auto& thread : threads) {
        if (!thread->success)
            throw DownloadException(thread->error);
    }
    threads.clear();
}

} // namespace vell_download
