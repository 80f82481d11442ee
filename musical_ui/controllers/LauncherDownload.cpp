// The Launcher's show download at start-up: with a web service configured, the show's
// missing or outdated files are fetched in the download window before the main window
// opens on them.
#include "musical_ui/controllers/Launcher.h"

#include "musical_ui/PlayerFactory.h"
#include "musical_ui/RepairNotice.h"
#include "musical_ui/ShowFileCheck.h"
#include "musical_ui/StartupFailure.h"
#include "musical_ui/WebServiceSettings.h"
#include "musical_ui/controllers/MusicalMainController.h"
#include "musical_ui/controllers/ShowDownloaderController.h"

#include <QGuiApplication>

#include <exception>
#include <stdexcept>

namespace vell::qt {

// True when the download window took over the launch.
bool Launcher::CheckShowFiles_(const QString& commandLineShow)
{
    const WebServiceSettings settings = WebServiceSettings::Get();
    if (!commandLineShow.isEmpty() || settings.baseUrl.empty())
        return false;
    const auto productType = static_cast<LicenseType>(productDescription_->productCode);
    ShowFileCheck::Result check =
        ShowFileCheck(dataFolder_, settings.credentials.credential, productType).Run(showFolder_);
    showFolder_ = check.showFolder;
    if (check.plan.entries.empty())
        return false;

    // Until the launch, the download window or its error dialog may be the only window;
    // closing it must lead to the launch, not end the run.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    repairNotice_ = RepairNotice(check.plan);
    downloadWindow_ = std::make_unique<ShowDownloaderController>(engine_, nullptr, productDescription_->productCode);
    // Every end of the download launches, from the event loop: never inside the window's
    // own close event, and never twice.
    for (auto signal : {&ShowDownloaderController::DownloadFinished, &ShowDownloaderController::Closing,
                        &ShowDownloaderController::Cancelled})
        connect(downloadWindow_.get(), signal, this, &Launcher::onShowDownloadComplete, Qt::QueuedConnection);
    downloadWindow_->Download(settings.credentials.credential, std::make_unique<DownloadPlan>(std::move(check.plan)));
    return true;
}

// Called from the event loop, so nothing may leave it: a change log this program cannot
// read gives the same dialog as at start-up, any other failure ends the run as a failed
// start, which after a failed download (a first start has no files of its own) says so.
void Launcher::onShowDownloadComplete()
{
    if (launched_)
        return;
    std::string downloadFailure;
    if (downloadWindow_) {
        // Joins the job: the show never opens while files are still being written.
        downloadWindow_->Stop();
        if (!downloadWindow_->Downloaded())
            repairNotice_.clear();
        downloadFailure = downloadWindow_->Failure();
        downloadWindow_.reset();
    }
    QGuiApplication::setQuitOnLastWindowClosed(true);
    try {
        LaunchOrExplain_();
    } catch (const std::exception& e) {
        const std::runtime_error explained("The show download failed: " + downloadFailure +
                                           "\nWithout its files the show could not be opened: " + e.what() +
                                           "\nThe next start tries the download again.");
        FailStartup(downloadFailure.empty() ? e : explained, dataFolder_, productDescription_->appName.toStdString(),
                    productDescription_->GetVersionText().toStdString());
    } catch (...) {
        FailStartup(std::runtime_error("unknown error"), dataFolder_, productDescription_->appName.toStdString(),
                    productDescription_->GetVersionText().toStdString());
    }
}

} // namespace vell::qt
