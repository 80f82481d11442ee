#pragma once

#include "vell_networking/DownloadCallbacks.h"
#include "vell_networking/DownloadMetrics.h"

#include <locale>
#include <memory>
#include <mutex>
#include <string>

namespace vell::networking {

// Counts the progress of one transfer, prints its completion and failure lines and
// forwards progress and failures to the program's callbacks. Copies share the metrics,
// the mutex and the callbacks, so they count into the same totals.
class ProgressCallback {
public:
    // Groups digits by three with ','; everything else as in the classic locale.
    class comma_numpunct : public std::numpunct<char> {
    protected:
        char do_thousands_sep() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
    };

    explicit ProgressCallback(const std::string& name);
    ProgressCallback(const ProgressCallback&) = default;
    ProgressCallback& operator=(const ProgressCallback&) = default;

    // "Download failed with code <code>: <text>" to downloadFailed and, at verbosity
    // above 0, to standard output.
    virtual void DownloadFailed(int code, const std::string& text);
    virtual ~ProgressCallback() = default;
    // The transfer ended with status 200: the summary line at verbosity above 0.
    virtual void DownloadComplete();

    // One report of received of total bytes; the last two values are passed on to
    // DataCallback_ alone. Always returns 0.
    double operator()(long total, long received, long, long);

    DownloadMetrics GetMetrics() const;
    void SetGuiCallback(std::shared_ptr<DownloadCallbacks> callbacks);

    std::string name;
    int verbosity = 1; // above 0: completion and failure lines; 3 or more: every report
    std::shared_ptr<DownloadMetrics> metrics;
    std::shared_ptr<std::mutex> mutex; // guards metrics
    std::shared_ptr<DownloadCallbacks> guiCallbacks;

protected:
    virtual void DataCallback_(long, long, long, long) {}
    static std::string FailureText(int code, const std::string& text);
};

} // namespace vell::networking
