/*
 * Opens a message dialog from QML unless a stored setting suppresses it. The base class loads the
 * window with its title and text, ShouldShow decides, and only then are the other properties set
 * and the window shown. When the QML side confirms the checkbox, onCheckboxConfirmed stores the
 * choice under the key that ShouldShow reads for the next dialog.
 */
#include "vell_ui/DialogController.h"

#include "qt_base/AppSettings.h"
#include "qt_base/ConnectBySignature.h"
#include "vell_ui/DialogType.h"
#include "vell_ui/FlatDialogWindowQml.h"

#include <QVariantMap>

namespace vell::qt {

namespace window = flat_dialog_window;

DialogController::DialogController(const std::string& text, const std::string& title, int type, QObject* parent,
                                   QQmlApplicationEngine* engine, std::shared_ptr<vell::AppSettings> settings,
                                   bool showCheckbox, const std::string& neverShowKey, bool makeNeverShowSecret,
                                   bool largerWindow, bool acknowledgeCheckbox, const std::string& okCheckboxString)
    : QmlController(engine, QUrl(QLatin1String(window::kUrl)), parent, true,
                    QVariantMap{{window::kTitle, QString::fromStdString(title)},
                                {window::kText, QString::fromStdString(text)}}),
      settings_(std::move(settings)), neverShowKey_(QString::fromStdString(neverShowKey))
{
    // A window that failed to load has been reported by the base; there is nothing to show.
    // A suppressed dialog is decided before any property is set, so it never flashes up.
    if (!qmlObject_ || !ShouldShow())
        return;

    QObject* dialog = qmlObject_;
    dialog->setProperty(window::kType, DialogTypeName(type));
    // The flags are set only when true; otherwise the QML window keeps its own default.
    if (showCheckbox)
        dialog->setProperty(window::kShowCheckbox, true);
    // Connected even without a checkbox, as the slot itself checks whether there is anything to
    // store.
    ConnectBySignature(dialog, window::kCheckboxConfirmed, this, "onCheckboxConfirmed()");
    if (acknowledgeCheckbox)
        dialog->setProperty(window::kAcknowledgeCheckbox, true);
    dialog->setProperty(window::kOkCheckboxString, QString::fromStdString(okCheckboxString));
    if (largerWindow)
        dialog->setProperty(window::kLargerWindow, true);
    if (makeNeverShowSecret)
        dialog->setProperty(window::kMakeNeverShowSecret, true);
    // Comes last, so the window appears with its properties and connection in place.
    SetVisible(true);
}

// Passes no settings and an empty key, so this form cannot be suppressed.
DialogController::DialogController(const std::string& text, const std::string& title, int type, QObject* parent,
                                   QQmlApplicationEngine* engine)
    : DialogController(text, title, type, parent, engine, nullptr, false, std::string(), false, false, false,
                       "Acknowledge")
{
}

DialogController::~DialogController() = default;

bool DialogController::ShouldShow() const
{
    // Suppression needs a settings object, a key and a stored false; if one of them is lacking,
    // the dialog is shown.
    return !settings_ || neverShowKey_.isEmpty() || settings_->GetShowDialog(neverShowKey_);
}

void DialogController::onCheckboxConfirmed()
{
    // The same two conditions as in ShouldShow. Only false is written here, so nothing in this
    // class turns the dialog on again.
    if (settings_ && !neverShowKey_.isEmpty())
        settings_->SetShowDialog(neverShowKey_, false);
}

} // namespace vell::qt
