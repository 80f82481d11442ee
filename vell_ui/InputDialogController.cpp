/*
 * Shows an input dialog made from QML and passes the entered text to a callback when the dialog is
 * accepted. The constructor loads the component, creates the window, fills it in and shows it
 * last. If loading or creation fails, the QML errors are printed, no window is stored, and the
 * setters and the slot do nothing.
 */
#include "vell_ui/InputDialogController.h"

#include "qt_base/ConnectBySignature.h"
#include "vell_ui/DialogType.h"
#include "vell_ui/FlatInputWindowQml.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <exception>
#include <iostream>

namespace vell::qt {

namespace window = flat_input_window;

namespace {

void PrintErrors(const QList<QQmlError>& errors)
{
    for (const auto& error : errors)
        std::cerr << error.toString().toStdString() << "\n";
}

} // namespace

InputDialogController::InputDialogController(const std::string& text, const std::string& title, int type,
                                             QObject* parent, QQmlEngine* engine,
                                             std::function<void(std::string)> callback, bool showConfirmation)
    : QObject(parent)
{
    // The component is needed only to create the window, which lives on after it.
    QQmlComponent component(engine, QUrl(QLatin1String(window::kUrl)));
    if (component.isError()) {
        PrintErrors(component.errors());
        return;
    }
    // Given at creation, so the value is there when the window's bindings are first evaluated; the
    // other properties follow afterwards.
    QObject* dialog = component.createWithInitialProperties({{window::kShowConfirmation, showConfirmation}});
    if (!dialog) {
        PrintErrors(component.errors());
        return;
    }
    window_ = dialog;
    dialog->setProperty(window::kTitle, QString::fromStdString(title));
    dialog->setProperty(window::kText, QString::fromStdString(text));
    dialog->setProperty(window::kType, DialogTypeName(type));
    ConnectBySignature(dialog, window::kAccepted, this, "accepted()");
    // Stored before the window is shown, so that accepted() finds it.
    callback_ = std::move(callback);
    dialog->setProperty(window::kVisible, true);
}

// Close queries would otherwise leave a hidden window behind each time.
InputDialogController::~InputDialogController()
{
    // The window goes when control returns to the event loop, so this object may be destroyed
    // while a signal of the window is still being handled.
    if (window_)
        window_->deleteLater();
}

void InputDialogController::SetConfirmationPreamble(const QString& preamble)
{
    if (window_)
        window_->setProperty(window::kConfirmationPreamble, preamble);
}

void InputDialogController::SetWindowProperty(const QString& name, const QVariant& value)
{
    // The UTF-8 copy of the name lives until the call ends, which is as long as the pointer is
    // needed.
    if (window_)
        window_->setProperty(name.toUtf8().constData(), value);
}

QObject* InputDialogController::GetWindow() const
{
    return window_;
}

// A slot: what the owner's callback throws ends here, on standard error.
void InputDialogController::accepted()
{
    if (!window_ || !callback_)
        return;
    // Qt does not support exceptions passing through its signal delivery, so they are caught
    // within the slot.
    try {
        callback_(window_->property(window::kValue).toString().toStdString());
    } catch (const std::exception& e) {
        std::cerr << "Input dialog: " << e.what() << "\n";
    }
}

} // namespace vell::qt
