// The main window controller's tool windows: the output paths window of the loaded show
// and the paths it hands to the change log.
#include "musical_ui/controllers/MusicalMainController.h"

#include "musical_ui/controllers/EditController.h"
#include "musical_ui/controllers/OutputPathsManagerController.h"
#include "musical_ui/controllers/TimelineEditController.h"

#include "player_core/Interface.h"

#include <exception>

namespace vell::qt {

void MusicalMainController::CreateOutputPaths_()
{
    outputPaths_ = std::make_shared<OutputPathsManagerController>(playerInterface_->GetOutputPathMap(), engine_,
                                                                  qmlObject_.data());
    connect(outputPaths_.get(), &OutputPathsManagerController::AddOutputPathSignal, this,
            &MusicalMainController::onAddOutputhPath);
    connect(outputPaths_.get(), &OutputPathsManagerController::RemoveOutputPathSignal, this,
            &MusicalMainController::onRemoveOutputhPath);
    connect(outputPaths_.get(), &QmlController::error, this, &MusicalMainController::onError);
    if (outputPaths_->GetQmlObject())
        outputPaths_->SetVisible(false);
}

void MusicalMainController::ShowOutputPaths_()
{
    if (outputPaths_ && outputPaths_->GetQmlObject())
        outputPaths_->SetVisible(true);
}

void MusicalMainController::onAddOutputhPath(const CL::OutputPath& path)
{
    try {
        if (!playerInterface_)
            return;
        playerInterface_->onAddOutputhPath(path);
        EnableSave_();
    } catch (const std::exception& e) {
        onError(e.what(), "Edit Failed");
    }
}

void MusicalMainController::onRemoveOutputhPath(const CL::OutputPath& path)
{
    try {
        if (!playerInterface_)
            return;
        playerInterface_->onRemoveOutputhPath(path);
        EnableSave_();
    } catch (const std::exception& e) {
        onError(e.what(), "Edit Failed");
    }
}

void MusicalMainController::EnableSave_()
{
    if (editController_ && editController_->GetEditBar())
        editController_->GetEditBar()->SetSaveEnabled(true);
}

} // namespace vell::qt
