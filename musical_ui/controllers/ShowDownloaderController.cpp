/*
 * Runs a show download on a worker thread and keeps its window informed. Download starts Job_,
 * whose callbacks reach the controller only through the shared Guard, so that reports arriving
 * after Stop find no controller and are dropped. Reports update the status, failure and progress
 * fields under mutex_ and go to the window as signals. The job ends in DownloadFinished, in a
 * queued Cancel_, or in ShowError, after which the window's acknowledgement leads to Finish_.
 * Downloaded() then tells success from an acknowledged error, since both emit DownloadFinished.
 */
#include "musical_ui/controllers/ShowDownloaderController.h"

#include "musical_ui/controllers/ConnectBySignature.h"
#include "musical_ui/controllers/ShowDownloaderQml.h"

#include "sys/WorkerThread.h"
#include "vell_core/LicenseType.h"
#include "vell_networking/DownloadCallbacks.h"
#include "vell_networking/DownloadException.h"
#include "vell_networking/DownloadPlan.h"
#include "vell_networking/PerformShowDownload.h"

#include <QMetaObject>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <iostream>

namespace vell::qt {

namespace window = show_downloader_window;

namespace {

constexpr std::chrono::milliseconds kProgressInterval{100};

} // namespace

// The lock is held for the whole call, so Stop cannot clear the pointer while a report is using
// the controller. The mutex is not recursive: code run in here must call neither With nor Stop.
void ShowDownloaderController::Guard::With(const std::function<void(ShowDownloaderController&)>& call)
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (controller)
        call(*controller);
}

ShowDownloaderController::ShowDownloaderController(QQmlApplicationEngine* engine, QObject* parentItem,
                                                   int32_t productType, Clock clock)
    : QmlController(engine, QUrl(QLatin1String(window::kUrl)), parentItem, true, {}), productType_(productType),
      clock_(std::move(clock)), lastProgressTime_(clock_()), guard_(std::make_shared<Guard>())
{
    guard_->controller = this;
    if (!qmlObject_)
        return;
    // Queued, so the window appears once control is back in the event loop, after the connections
    // below are made.
    QMetaObject::invokeMethod(
        qmlObject_, [object = qmlObject_] { object->setProperty(window::kVisible, true); }, Qt::QueuedConnection);
    ConnectBySignature(qmlObject_, window::kCancel, this, "Cancel_()");
    ConnectBySignature(qmlObject_, window::kDownloadErrorAcknowledged, this, "Finish_()");
    ConnectBySignature(qmlObject_, window::kClosing, this, "Closing()");
    ConnectBySignature(this, "statusChanged(QString)", qmlObject_, window::kStatusChanged);
    // Plain queued from the job thread: the text travels as a copy, and the job never
    // waits for the GUI thread, which may be joining it.
    ConnectBySignature(this, "downloadError(QString)", qmlObject_, window::kDownloadError);
    ConnectBySignature(this, "totalProgressChanged(double,double)", qmlObject_, window::kTotalProgressChanged);
    ConnectBySignature(this, "progressChanged(double,double)", qmlObject_, window::kProgressChanged);
}

ShowDownloaderController::~ShowDownloaderController()
{
    Stop();
}

void ShowDownloaderController::Download(const std::string& credential, std::unique_ptr<DownloadPlan> plan)
{
    // A job still held is ended before the next one starts, as both would use the same cancel flag
    // and progress fields.
    jobThread_.reset();
    // A lambda that captured the unique_ptr could not be copied; with a shared_ptr it can, and the
    // plan lives as long as the lambda.
    std::shared_ptr<DownloadPlan> shared(std::move(plan));
    jobThread_ = std::make_unique<sys::WorkerThread>(
        "show download", sys::WorkerThread::Priority::Normal,
        [guard = guard_, credential, shared, cancel = &cancelFlag_, product = productType_](const sys::StopToken&) {
            Job_(guard, credential, shared.get(), cancel, product);
        });
}

// The order matters. Clearing the pointer first silences reports, the flag then asks the transfer
// to end, and the thread is released last, with the guard unlocked, since a job waiting in With
// would otherwise never finish. The job holds a bare pointer to cancelFlag_, so it must end before
// the controller does.
void ShowDownloaderController::Stop()
{
    {
        const std::lock_guard<std::mutex> lock(guard_->mutex);
        guard_->controller = nullptr;
    }
    cancelFlag_ = true;
    jobThread_.reset();
}

bool ShowDownloaderController::Downloaded() const
{
    return downloaded_;
}

void ShowDownloaderController::Job_(const std::shared_ptr<Guard>& guard, const std::string& credential,
                                    DownloadPlan* plan, std::atomic<bool>* cancel, int32_t productType)
{
    auto callbacks = std::make_shared<networking::DownloadCallbacks>();
    // Each holds the guard, not the controller: file threads may call them after the job ended.
    callbacks->statusChanged = [guard](std::string text) { guard->With([&](auto& c) { c.SetStatus(text); }); };
    callbacks->downloadFailed = [guard](std::string text) { guard->With([&](auto& c) { c.ReportStatus(text); }); };
    callbacks->fileProgress = [guard](std::string name, uint64_t received, uint64_t total) {
        guard->With([&](auto& c) { c.ReportFileProgress(name, received, total); });
    };
    callbacks->totalBytes = [guard](long total) { guard->With([&](auto& c) { c.SetTotalBytes(total); }); };
    callbacks->extraText = [guard](std::string text) { guard->With([&](auto& c) { c.ShowError(text); }); };
    try {
        const networking::ShowInfo info = vell_download::PerformShowDownload(
            credential, callbacks, cancel, {}, static_cast<LicenseType>(productType), plan);
        // A cancel that came after the last transfer counts for nothing: the files are in place.
        const bool downloaded = !info.license_id.empty();
        guard->With([&](auto& c) {
            if (downloaded) {
                c.downloaded_ = true;
                emit c.DownloadFinished();
            } else {
                // Queued because this runs on the job thread, while Cancel_ works with cancelled_
                // on the GUI thread.
                QMetaObject::invokeMethod(&c, &ShowDownloaderController::Cancel_, Qt::QueuedConnection);
            }
        });
    } catch (const vell_download::DownloadException& e) {
        // The status text is left as it stands here; the other two handlers set it to "Error!".
        guard->With([&](auto& c) { c.ShowError(e.what()); });
    } catch (const std::exception& e) {
        std::cerr << "An error occured: " << e.what() << "\n";
        guard->With([&](auto& c) {
            c.ShowError(e.what());
            c.SetStatus("Error!");
        });
    } catch (...) {
        std::cerr << "An error occured: unknown error\n";
        guard->With([&](auto& c) {
            c.ShowError("Unknown error");
            c.SetStatus("Error!");
        });
    }
}

void ShowDownloaderController::SetStatus(const std::string& text)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    statusText_ = text;
    emit statusChanged(QString::fromStdString(text));
}

std::string ShowDownloaderController::StatusText() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return statusText_;
}

void ShowDownloaderController::ShowError(const std::string& text)
{
    {
        // The first text is kept, so a later error does not replace it in Failure(). The lock ends
        // before the signal, so a slot called directly may read Failure().
        const std::lock_guard<std::mutex> lock(mutex_);
        if (failure_.empty())
            failure_ = text;
    }
    emit downloadError(QString::fromStdString(text));
    HideWindow_();
}

std::string ShowDownloaderController::Failure() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

void ShowDownloaderController::SetTotalBytes(long total)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    // Zero or a negative total is stored as 0, for which ReportFileProgress sends no overall
    // progress.
    totalBytes_ = total > 0 ? static_cast<uint64_t>(total) : 0;
}

void ShowDownloaderController::ReportStatus(const std::string& text)
{
    SetStatus(text);
}

// Emitted under the lock, so that the window receives the totals in the order they grew.
void ShowDownloaderController::ReportFileProgress(std::string name, uint64_t received, uint64_t total)
{
    if (total == 0)
        return;
    received = std::min(received, total);
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto now = clock_();
    // A file's last report always passes, so that the bar ends full.
    if (received < total && now < lastProgressTime_ + kProgressInterval)
        return;
    emit progressChanged(static_cast<qreal>(received), static_cast<qreal>(total));
    if (totalBytes_ == 0)
        return;
    // Counts are cumulative per file, so skipped reports lose nothing: a file last at 300 that
    // reports 500 adds 200. If it restarts at 100 it adds 0 and stays at 500, and adds again only
    // beyond that.
    FileProgress& file = fileProgress_[name];
    // A file that starts again sends smaller counts; the total never goes back.
    receivedTotal_ += received > file.received ? received - file.received : 0;
    file = {std::max(received, file.received), total};
    emit totalProgressChanged(static_cast<qreal>(std::min(receivedTotal_, totalBytes_)),
                              static_cast<qreal>(totalBytes_));
    lastProgressTime_ = now;
}

void ShowDownloaderController::Cancel_()
{
    HideWindow_();
    cancelFlag_ = true;
    // The window's cancel signal and the job's end can both lead here; Cancelled goes out once.
    if (cancelled_)
        return;
    cancelled_ = true;
    emit Cancelled();
}

void ShowDownloaderController::Finish_()
{
    if (finished_)
        return;
    finished_ = true;
    emit DownloadFinished();
}

// Queued on the controller, so that it runs on the GUI thread and is dropped with the controller.
void ShowDownloaderController::HideWindow_()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (qmlObject_)
                qmlObject_->setProperty(window::kVisible, false);
        },
        Qt::QueuedConnection);
}

} // namespace vell::qt
