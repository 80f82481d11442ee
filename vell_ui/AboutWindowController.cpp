/*
 * Fills an about window that the caller has already created, and opens the acknowledgements window
 * when the QML side signals a click. The path of the acknowledgements file is only kept here and
 * handed on at the click.
 */
#include "vell_ui/AboutWindowController.h"

#include "qt_base/ConnectBySignature.h"
#include "vell_ui/AboutWindowQml.h"
#include "vell_ui/AcknowledgementsWindowController.h"

namespace vell::qt {

namespace window = about_window;

AboutWindowController::AboutWindowController(QObject* aboutObject, QQmlApplicationEngine* engine,
                                             const QString& version, const QString& logoSource,
                                             const QString& acknowledgementsFile, const QString& versionIdentifier)
    : QmlController(aboutObject, engine), acknowledgementsFile_(acknowledgementsFile)
{
    if (!qmlObject_)
        return;
    ConnectBySignature(qmlObject_, window::kAcknowledgementsClicked, this, "AcknowledgementsClicked()");
    qmlObject_->setProperty(window::kVersion, version);
    qmlObject_->setProperty(window::kVersionIdentifier, versionIdentifier);
    qmlObject_->setProperty(window::kLogoSource, logoSource);
}

// Defined where AcknowledgementsWindowController is complete, which deleting it through the
// unique_ptr needs.
AboutWindowController::~AboutWindowController() = default;

void AboutWindowController::AcknowledgementsClicked()
{
    // Another click builds a new controller first and then destroys the previous one.
    acknowledgementsController_ =
        std::make_unique<AcknowledgementsWindowController>(qmlObject_, engine_, acknowledgementsFile_);
}

} // namespace vell::qt
