#include "vell_networking/DownloadThread.h"

#include "ConsoleLines.h"
#include "NameLengthProblem.h"
#include "vell_networking/SynchronousDownloader.h"

#include <filesystem>
#include <system_error>

namespace vell_download {

namespace {

const std::string kNetworkError =
    "There has been a network error. Please check your network connection and try again.";

// Why the file cannot be stored at all, found before anything is fetched; empty when
// it can be.
std::string StoreProblem(const std::string& destination)
{
    const std::string nameProblem = vell::networking::NameLengthProblem(destination);
    if (!nameProblem.empty())
        return nameProblem;
    std::error_code ignored;
    if (std::filesystem::is_directory(destination, ignored))
        return "Cannot store \"" + destination + "\": a folder stands in its place";
    return {};
}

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
        error = StoreProblem(destination);
        if (error.empty()) {
            auto progress = std::make_unique<vell::networking::ProgressCallback>(destination);
            progress->SetGuiCallback(guiCallbacks);
            // The downloader replaces the destination only with a whole, non-empty body
            // of a status-200 reply, through a temporary file of its own.
            vell::networking::SynchronousDownloader downloader;
            if (downloader.Download(url, destination, std::move(progress))) {
                success = true;
                return;
            }
            error = kNetworkError;
        }
    } catch (const std::exception& failure) {
        error = failure.what();
    } catch (...) {
        error = "Unknown failure while downloading \"" + destination + "\"";
    }
    vell::networking::PrintErrorLine(error);
}

} // namespace vell_download
