#include "vell_networking/DownloadThread.h"

#include "ConsoleLines.h"
#include "vell_networking/SynchronousDownloader.h"

#include <QTemporaryFile>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace vell_download {

namespace {

const std::string kNetworkError =
    "There has been a network error. Please check your network connection and try again.";

// A name of this thread's own beside the destination, for the downloader to fill; it is
// removed unless it has been renamed over the destination.
class ReservedName {
public:
    explicit ReservedName(const std::string& destination)
    {
        QTemporaryFile file(QString::fromStdString(destination) + QStringLiteral(".XXXXXX.tmp"));
        file.setAutoRemove(false);
        if (!file.open())
            throw std::runtime_error("Cannot create a temporary file beside \"" + destination +
                                     "\": " + file.errorString().toStdString());
        path = file.fileName().toStdString();
    }
    ~ReservedName()
    {
        std::error_code ignored;
        if (!placed)
            std::filesystem::remove(path, ignored);
    }
    ReservedName(const ReservedName&) = delete;
    ReservedName& operator=(const ReservedName&) = delete;

    void PlaceAt(const std::string& destination)
    {
        std::filesystem::rename(path, destination);
        placed = true;
    }

    std::string path;

private:
    bool placed = false;
};

} // namespace

DownloadThread::DownloadThread(const std::string& name, const std::string& url, const std::string& destination,
                               std::shared_ptr<vell::networking::DownloadCallbacks> callbacks)
    : name(name), url(url), destination(destination), guiCallbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("file download"));
}

DownloadThread::~DownloadThread()
{
    requestInterruption();
    wait();
}

bool DownloadThread::wait(QDeadlineTimer deadline)
{
    if (!QThread::wait(deadline))
        return false;
    std::lock_guard<std::mutex> ended(running);
    return true;
}

void DownloadThread::run()
{
    std::lock_guard<std::mutex> lock(running);
    try {
        auto progress = std::make_unique<vell::networking::ProgressCallback>(destination);
        progress->SetGuiCallback(guiCallbacks);
        ReservedName part(destination);
        vell::networking::SynchronousDownloader downloader;
        // An empty body is no file: it is as much a failure as no answer.
        if (downloader.Download(url, part.path, std::move(progress)) && std::filesystem::file_size(part.path) > 0) {
            part.PlaceAt(destination);
            success = true;
            return;
        }
        error = kNetworkError;
    } catch (const std::exception& failure) {
        error = failure.what();
    } catch (...) {
        error = "Unknown failure while downloading \"" + destination + "\"";
    }
    vell::networking::PrintErrorLine(error);
}

} // namespace vell_download
