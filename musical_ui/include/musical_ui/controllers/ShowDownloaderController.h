#pragma once

#include "musical_ui/controllers/QmlController.h"
#include "vell_networking/IReportProgressCallback.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

struct DownloadPlan;

namespace sys {
class WorkerThread;
}

namespace vell::qt {

// Runs the download of a show's missing or outdated files on a thread of its own and
// shows its status and progress in a small modal window. The window, the slots and the
// destructor belong to the GUI thread; the download reports from its job thread and its
// file threads, and those reports reach the window queued.
class ShowDownloaderController : public QmlController, public networking::IReportProgressCallback {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // The window shows at once. clock paces the progress reports; tests pass their own.
    ShowDownloaderController(QQmlApplicationEngine* engine, QObject* parentItem, int32_t productType,
                             Clock clock = std::chrono::steady_clock::now);
    // Stop, then the window is deleted later.
    ~ShowDownloaderController() override;

    // Starts the download of plan with the request credential and returns at once. Ends a
    // previous job first. std::system_error when no thread can be started.
    void Download(const std::string& credential, std::unique_ptr<DownloadPlan> plan);
    // Cancels a running job and waits for it and for the file transfers in flight. From
    // then on no report of the download reaches this controller.
    void Stop();
    // True once the download returned the show's information: every file of the plan is
    // in place, even when a cancel came too late to stop it.
    bool Downloaded() const;

    void SetStatus(const std::string& text);
    std::string StatusText() const;
    // The error dialog shows the text; this window hides.
    void ShowError(const std::string& text);
    // The text of the error that ended the download; empty unless one did.
    std::string Failure() const;
    // The size of the whole plan, as the download announces it.
    void SetTotalBytes(long total);

    void ReportStatus(const std::string& text) override;
    // Throttled to one report per 100 ms over all files, except the report that completes
    // a file; reports of a file without size are dropped.
    void ReportFileProgress(std::string name, uint64_t received, uint64_t total) override;

signals:
    void progressChanged(qreal bytesReceived, qreal total);
    void totalProgressChanged(qreal bytesReceived, qreal total);
    void downloadError(QString msg);
    void statusChanged(QString status);
    void DownloadFinished();
    void Closing();
    void Cancelled();

public slots:
    // Hides the window, asks the download to stop and reports Cancelled() once.
    void Cancel_();
    // Reports DownloadFinished() once.
    void Finish_();

private:
    // The way from the download's threads to this controller: cleared by Stop, so that a
    // report that comes later does nothing.
    struct Guard {
        std::mutex mutex;
        ShowDownloaderController* controller = nullptr;

        void With(const std::function<void(ShowDownloaderController&)>& call);
    };

    struct FileProgress {
        uint64_t received = 0;
        uint64_t total = 0;
    };

    static void Job_(const std::shared_ptr<Guard>& guard, const std::string& credential, DownloadPlan* plan,
                     std::atomic<bool>* cancel, int32_t productType);
    void HideWindow_();

    // Guards statusText_, failure_ and the progress state below.
    mutable std::mutex mutex_;
    std::string statusText_;
    std::string failure_;
    std::unique_ptr<sys::WorkerThread> jobThread_;
    std::atomic<bool> cancelFlag_{false};
    std::atomic<bool> downloaded_{false};
    int32_t productType_;
    Clock clock_;
    std::chrono::steady_clock::time_point lastProgressTime_;
    std::map<std::string, FileProgress> fileProgress_;
    uint64_t receivedTotal_ = 0;
    uint64_t totalBytes_ = 0;
    std::shared_ptr<Guard> guard_;
    bool cancelled_ = false;
    bool finished_ = false;
};

} // namespace vell::qt
