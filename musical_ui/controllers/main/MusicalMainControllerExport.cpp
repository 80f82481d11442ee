/*
 * Exports the change log of the open show: each request builds a new export manager from the
 * current show, OSC port and names, keeps it as a member and runs it, and a std::exception ends in
 * an error message.
 */
#include "musical_ui/PlayerFactory.h"
#include "controllers/report/ExportManager.h"
#include "controllers/main/MusicalMainController.h"

#include <QDir>

#include <exception>

namespace vell::qt {

const ExportManager* MusicalMainController::GetExportManager() const
{
    // The controller keeps ownership; the next request replaces the manager, so no caller may hold
    // this pointer past it.
    return exportManager_.get();
}

void MusicalMainController::ExportChangelogRequested_(QUrl path)
{
    if (!showHolder_ || !playerInterface_)
        return;
    try {
        // A downloaded show's folder is named after its licence.
        const QString showIdentifier = QDir(QString::fromStdString(showFolder_)).dirName();
        exportManager_ = std::make_unique<ExportManager>(showHolder_, playerInterface_, oscSettings_.oscListenPort,
                                                         showName_, path, productDescription_->appName,
                                                         customerName_, showIdentifier);
        exportManager_->Export();
    } catch (const std::exception& e) {
        onError(e.what(), "Export Failed");
    }
}

} // namespace vell::qt
