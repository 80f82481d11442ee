/*
 * Runs one file download on a thread of its own and leaves the outcome in success and error. run()
 * first checks that the destination can be stored, then hands the transfer to
 * SynchronousDownloader and builds the error text from what the callback kept. The mutex running
 * is held for the whole of run(), and wait() takes it too before it reports the end.
 */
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

// Forwards the transfer's reports and keeps the first failure's own words.
class FailureKeeper : public vell::networking::ProgressCallback {
public:
    FailureKeeper(const std::string& destination, std::string& reason) : ProgressCallback(destination), reason(reason)
    {
    }

    void DownloadFailed(int code, const std::string& text) override
    {
        // Code 0 adds nothing to the text, while 404 turns "HTTP Response not success" into "HTTP
        // Response not success (code 404)". Later failures are still forwarded but do not replace
        // the first.
        if (reason.empty())
            reason = code == 0 ? text : text + " (code " + std::to_string(code) + ")";
        ProgressCallback::DownloadFailed(code, text);
    }

private:
    // Refers to a string in run(), because the keeper itself is moved into the downloader and
    // cannot be asked afterwards.
    std::string& reason;
};

// Why the file cannot be stored at all, found before anything is fetched; empty when
// it can be.
std::string StoreProblem(const std::string& destination)
{
    const std::string nameProblem = vell::networking::NameLengthProblem(destination);
    if (!nameProblem.empty())
        return nameProblem;
    std::error_code ignored;
    // The error_code form does not throw; a path that cannot be examined counts as no folder, and
    // the transfer goes ahead.
    if (std::filesystem::is_directory(destination, ignored))
        return "Cannot store \"" + destination + "\": a folder stands in its place";
    return {};
}

} // namespace

DownloadThread::DownloadThread(const std::string& name, const std::string& url, const std::string& destination,
                               std::shared_ptr<vell::networking::DownloadCallbacks> callbacks,
                               const vell::networking::DownloadLimit& limit)
    : name(name), url(url), destination(destination), guiCallbacks(std::move(callbacks)), limit(limit)
{
    setObjectName(QStringLiteral("file download"));
}

DownloadThread::~DownloadThread()
{
    // Asks the transfer to stop, then blocks until run() has ended, since run() uses members that
    // are about to be destroyed.
    requestInterruption();
    wait();
}

bool DownloadThread::wait(QDeadlineTimer deadline)
{
    // After a missed deadline the mutex is left alone: run() may still hold it, and locking would
    // block past the deadline.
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
            std::string reason;
            auto progress = std::make_unique<FailureKeeper>(destination, reason);
            progress->SetGuiCallback(guiCallbacks);
            // The downloader replaces the destination only with a whole, non-empty body
            // of a status-200 reply, through a temporary file of its own.
            vell::networking::SynchronousDownloader downloader;
            if (downloader.Download(url, destination, std::move(progress), limit)) {
                success = true;
                // Leaves before the print at the end, which is for failures.
                return;
            }
            // Without a kept reason this general text stands alone; otherwise the file's name and
            // the reason follow on a second line.
            error = kNetworkError;
            if (!reason.empty())
                error += "\n\"" + std::filesystem::path(destination).filename().string() + "\": " + reason;
        }
    } catch (const std::exception& failure) {
        // Exceptions must end here, since one that left run() would terminate the program.
        error = failure.what();
    } catch (...) {
        error = "Unknown failure while downloading \"" + destination + "\"";
    }
    vell::networking::PrintErrorLine(error);
}

} // namespace vell_download
