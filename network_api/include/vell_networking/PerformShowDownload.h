#pragma once

#include "vell_core/LicenseType.h"
#include "vell_networking/DownloadCallbacks.h"
#include "vell_networking/DownloadPlan.h"
#include "vell_networking/DownloadThread.h"
#include "vell_networking/ShowInfo.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace vell_download {

using DownloadThreads = std::vector<std::unique_ptr<DownloadThread>>;

// Downloads a whole show into <data folder>/<product>/<show folder>/, where the data
// folder defaults to the user's data folder when empty: the show information, the
// product check, the file listing (unless a plan is given), then every file on its own
// thread, at most 16 at a time, then the removal of stray files. Returns the show's
// information, or an empty record when the cancel flag was set; once set, no further
// transfer starts and running ones stop. Throws DownloadException, ProductTypeException
// or another std::exception on failure, after writing its text to standard error; files
// completed before the failure stay, a failed file's destination is untouched, and
// nothing is written outside the show folder.
vell::networking::ShowInfo PerformShowDownload(const std::string& accountHash,
                                               std::shared_ptr<vell::networking::DownloadCallbacks> callbacks,
                                               std::atomic<bool>* cancel, std::string dataFolder,
                                               vell::LicenseType expectedProduct, DownloadPlan* plan);

// Starts one download thread and appends it to threads.
void DownloadFile(DownloadThreads& threads, const char* name, const char* url, const char* destination,
                  std::shared_ptr<vell::networking::DownloadCallbacks> callbacks);

// Waits for every thread; throws DownloadException with the error of the first failed
// one in vector order (the threads stay in the vector), otherwise empties the vector.
void WaitForAllThreads(DownloadThreads& threads);

} // namespace vell_download
