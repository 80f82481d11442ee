/*
 * Collects the figures of one download and passes its progress on to the console and an optional
 * GUI. The constructor starts the clock, operator() records each progress report, and
 * DownloadComplete stops the clock and prints a summary. The figures sit behind a mutex, so
 * GetMetrics can be called from another thread meanwhile.
 */
#include "vell_networking/ProgressCallback.h"

#include "ConsoleLines.h"

#include <chrono>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace vell::networking {

namespace {

double NowSeconds()
{
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return static_cast<double>(now.count()) / 1000.0;
}

} // namespace

// The time counts from construction, not from the first byte, so an object made early reports a
// longer download.
ProgressCallback::ProgressCallback(const std::string& name)
    : name(name), metrics(std::make_shared<DownloadMetrics>()), mutex(std::make_shared<std::mutex>())
{
    metrics->startSeconds = NowSeconds();
}

// The GUI is told whatever the verbosity, which governs only the console line.
void ProgressCallback::DownloadFailed(int code, const std::string& text)
{
    const std::string failure = FailureText(code, text);
    if (guiCallbacks)
        guiCallbacks->downloadFailed(failure);
    if (verbosity > 0)
        PrintLine(failure);
}

void ProgressCallback::DownloadComplete()
{
    DownloadMetrics done;
    {
        std::lock_guard<std::mutex> lock(*mutex);
        metrics->endSeconds = NowSeconds();
        // Both times are whole milliseconds; so is their difference, without rounding noise.
        metrics->elapsedSeconds = std::round((metrics->endSeconds - metrics->startSeconds) * 1000.0) / 1000.0;
        // A copy taken under the lock lets the summary be formatted and printed without holding up
        // progress reports.
        done = *metrics;
    }
    if (verbosity <= 0)
        return;
    // A stream of its own: the grouping and precision must not stay on standard output.
    std::ostringstream line;
    line.imbue(std::locale(std::locale::classic(), new comma_numpunct));
    // 1048576 is 1024 * 1024: 10485760 bytes in 4 seconds print as a totalDownload of 10 and a
    // rate of 10485760 / 4 * 8 / 1048576 = 20.
    const double bytes = static_cast<double>(done.bytesReceived);
    line << "[" << name << "] Download Complete: callbacks: " << done.callbacks
         << " totalDownload: " << bytes / 1048576.0 << " time: " << done.elapsedSeconds
         << " Down Mbps: " << std::setprecision(2) << bytes / done.elapsedSeconds * 8.0 / 1048576.0;
    PrintLine(line.str());
}

double ProgressCallback::operator()(long total, long received, long third, long fourth)
{
    {
        std::lock_guard<std::mutex> lock(*mutex);
        ++metrics->callbacks;
        if (verbosity >= 3)
            PrintLine("Callback (" + std::to_string(metrics->callbacks) + ") " + std::to_string(total) + "\t" +
                      std::to_string(received));
        // received is a running total, so it replaces the former value instead of being added to
        // it.
        metrics->bytesReceived = received;
    }
    // Called after the lock is released: a callback that asks for GetMetrics would otherwise block
    // on a mutex its own thread holds.
    if (guiCallbacks)
        guiCallbacks->fileProgress(name, static_cast<uint64_t>(received), static_cast<uint64_t>(total));
    DataCallback_(total, received, third, fourth);
    return 0.0;
}

DownloadMetrics ProgressCallback::GetMetrics() const
{
    std::lock_guard<std::mutex> lock(*mutex);
    return *metrics;
}

// The mutex does not cover this pointer, so set it before progress is reported from another
// thread.
void ProgressCallback::SetGuiCallback(std::shared_ptr<DownloadCallbacks> callbacks)
{
    guiCallbacks = std::move(callbacks);
}

std::string ProgressCallback::FailureText(int code, const std::string& text)
{
    return "Download failed with code " + std::to_string(code) + ": " + text;
}

} // namespace vell::networking
