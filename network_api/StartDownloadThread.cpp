#include "StartDownloadThread.h"

namespace vell_download {

void StartDownloadThread(DownloadThreads& threads, const std::string& name, const std::string& url,
                         const std::string& destination, std::shared_ptr<vell::networking::DownloadCallbacks> callbacks)
{
    // Owned before it runs, so that no failure can leave a running thread without an owner.
    threads.push_back(std::make_unique<DownloadThread>(name, url, destination, std::move(callbacks)));
    threads.back()->start(QThread::InheritPriority);
}

} // namespace vell_download
