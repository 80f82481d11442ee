#pragma once

#include "vell_networking/DownloadCallbacks.h"
#include "vell_networking/DownloadLimit.h"

#include <QDeadlineTimer>
#include <QThread>

#include <memory>
#include <mutex>
#include <string>

namespace vell_download {

// Downloads one file of a show on its own thread. The destination is replaced only by
// the whole, non-empty body of a status-200 reply of the size that limit allows;
// otherwise it stays as it was and error says why: why it cannot be stored (a name too
// long, a folder in its place), or else the network-error text with the transfer's own
// reason on the line below. Destroying a thread that still runs asks it to stop and waits.
class DownloadThread : public QThread {
    Q_OBJECT
public:
    DownloadThread(const std::string& name, const std::string& url, const std::string& destination,
                   std::shared_ptr<vell::networking::DownloadCallbacks> callbacks,
                   const vell::networking::DownloadLimit& limit = {});
    ~DownloadThread() override;

    // QThread::wait, after which the end of run() is also ordered before the caller for
    // the thread sanitizer, which cannot see the lock inside Qt that orders them.
    bool wait(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

    bool success = false; // set once the destination holds the file
    std::string error;    // why the file failed; empty until then
    std::string name;
    std::string url;
    std::string destination;
    std::shared_ptr<vell::networking::DownloadCallbacks> guiCallbacks;
    vell::networking::DownloadLimit limit;

protected:
    void run() override;

private:
    std::mutex running; // held by run() throughout
};

} // namespace vell_download
