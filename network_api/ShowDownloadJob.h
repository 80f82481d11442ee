#pragma once

#include "vell_networking/PerformShowDownload.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace vell_download {

// One run of a show download (see PerformShowDownload). Owns the download threads, at
// most 16 in flight; any still running when the job ends are asked to stop and joined.
class ShowDownloadJob {
public:
    ShowDownloadJob(std::shared_ptr<vell::networking::DownloadCallbacks> callbacks, std::atomic<bool>* cancel);
    ~ShowDownloadJob();
    ShowDownloadJob(const ShowDownloadJob&) = delete;
    ShowDownloadJob& operator=(const ShowDownloadJob&) = delete;

    vell::networking::ShowInfo Run(const std::string& accountHash, const std::string& dataFolder,
                                   vell::LicenseType expectedProduct, const DownloadPlan* plan);

private:
    bool Cancelled_() const;
    // Announces the plan's total; throws DownloadException for an entry listed above
    // its cap or a plan the show folder's disk has no room for.
    void CheckPlan_(const DownloadPlan& plan, const std::string& showFolder) const;
    // Creates <data folder>/<product>/<show>/ and returns it with a trailing '/'.
    std::string MakeShowFolder_(const vell::networking::ShowInfo& info, const std::string& dataFolder) const;
    // False when the job was cancelled; throws for the first failed file in plan order.
    bool DownloadFiles_(const DownloadPlan& plan, const std::string& showFolder);
    void StartOrRefuse_(const DownloadPlanEntry& entry, const std::string& showFolder);
    // Waits until fewer than 16 files are in flight. False when the job was cancelled
    // or a file failed: no file starts after that.
    bool WaitForRoom_();
    // Waits for every file, stopping them once the job is cancelled. False when the job
    // was cancelled; otherwise as WaitForAllThreads.
    bool WaitForAll_();

    std::shared_ptr<vell::networking::DownloadCallbacks> callbacks;
    std::atomic<bool>* cancel;
    // Guard inFlight, failed and ended, which each thread's end updates from that thread.
    // Declared before the threads, which are joined before these go.
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t inFlight = 0;
    bool failed = false;
    std::set<const DownloadThread*> ended;
    DownloadThreads threads;
};

} // namespace vell_download
