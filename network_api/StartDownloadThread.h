#pragma once

#include "vell_networking/PerformShowDownload.h"

#include <string>

namespace vell_download {

// Creates the download thread, appends it to threads (which own it from then on) and
// starts it at the priority of its creator.
void StartDownloadThread(DownloadThreads& threads, const std::string& name, const std::string& url,
                         const std::string& destination, std::shared_ptr<vell::networking::DownloadCallbacks> callbacks);

} // namespace vell_download
