#pragma once

#include "vell_networking/PerformShowDownload.h"

#include <atomic>
#include <memory>
#include <string>

namespace vell_download {

// One run of a show download (see PerformShowDownload). Owns the download threads;
// any still running when the job ends are asked to stop and joined.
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
    // Creates <data folder>/<product>/<show>/ and returns it with a trailing '/'.
    std::string MakeShowFolder_(const vell::networking::ShowInfo& info, const std::string& dataFolder) const;
    // False when the job was cancelled; throws for the first failed file of a batch.
    bool DownloadFiles_(const DownloadPlan& plan, const std::string& showFolder);
    void StartOrRefuse_(const DownloadPlanEntry& entry, const std::string& showFolder);
    // Waits for the running batch, stopping it once the job is cancelled. False when
    // the job was cancelled; otherwise as WaitForAllThreads.
    bool WaitForBatch_();

    std::shared_ptr<vell::networking::DownloadCallbacks> callbacks;
    std::atomic<bool>* cancel;
    DownloadThreads threads;
};

} // namespace vell_download
