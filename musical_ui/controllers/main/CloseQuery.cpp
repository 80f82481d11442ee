#include "controllers/main/CloseQuery.h"

#include "qt_base/ConnectBySignature.h"
#include "vell_ui/FlatInputWindowQml.h"
#include "vell_ui/InputDialogController.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWindow>

namespace vell::qt {

namespace prompt = flat_input_window;

namespace {

constexpr int kWarning = 1;

} // namespace

CloseQuery::CloseQuery(QQmlEngine* engine, QObject* parent) : QObject(parent), engine_(engine) {}

CloseQuery::~CloseQuery() = default;

void CloseQuery::Ask(QObject* controller)
{
    bool unsaved = false;
    if (controller)
        QMetaObject::invokeMethod(controller, "HasUnsavedChanges", Qt::DirectConnection, Q_RETURN_ARG(bool, unsaved));
    if (!unsaved) {
        CloseApp();
        return;
    }
    closeRequested_ = true;
    OpenPrompt_(controller);
}

bool CloseQuery::IsCloseRequested() const
{
    return closeRequested_;
}

void CloseQuery::CloseApp()
{
    QCoreApplication::exit(0);
}

void CloseQuery::CloseAfterSave()
{
    if (closeRequested_)
        CloseApp();
}

void CloseQuery::NegateClose()
{
    closeRequested_ = false;
}

void CloseQuery::deleteSavePromptDialog()
{
    if (QObject* window = sender())
        window->deleteLater();
}

void CloseQuery::OpenPrompt_(QObject* controller)
{
    // The question it replaces must not answer for this one when its window goes.
    if (savePrompt_ && savePrompt_->GetWindow())
        savePrompt_->GetWindow()->disconnect(this);
    answered_ = false;
    savePrompt_ = std::make_unique<InputDialogController>(
        "You have unsaved changes.  If you quit now, they will be lost forever.", "Unsaved Changes", kWarning,
        nullptr, engine_, nullptr, false);
    savePrompt_->SetConfirmationPreamble(QStringLiteral("Unsaved Changes Detected:"));
    savePrompt_->SetWindowProperty(QLatin1String(prompt::kAcceptButtonText), QStringLiteral("Save and Close"));
    savePrompt_->SetWindowProperty(QLatin1String(prompt::kCancelButtonText), QStringLiteral("Close Without Saving"));
    savePrompt_->SetWindowProperty(QLatin1String(prompt::kNegateButtonText), QStringLiteral("Cancel"));
    savePrompt_->SetWindowProperty(QLatin1String(prompt::kShowNegateButton), true);
    savePrompt_->SetWindowProperty(QLatin1String(prompt::kShowInputField), false);
    savePrompt_->SetWindowProperty(QLatin1String(prompt::kEscToNegate), true);
    savePrompt_->SetWindowProperty(QLatin1String(prompt::kVisible), true);

    QObject* window = savePrompt_->GetWindow();
    if (!window)
        return;
    ConnectBySignature(window, prompt::kAccepted, this, "deleteSavePromptDialog()");
    ConnectBySignature(window, prompt::kCancelled, this, "deleteSavePromptDialog()");
    ConnectBySignature(window, prompt::kAccepted, controller, "onSaveButton()");
    ConnectBySignature(window, prompt::kCancelled, this, "CloseApp()");
    ConnectBySignature(window, prompt::kNegated, this, "NegateClose()");
    for (const char* answer : {prompt::kAccepted, prompt::kCancelled, prompt::kNegated})
        ConnectBySignature(window, answer, this, "Answered_()");
    if (auto* quickWindow = qobject_cast<QWindow*>(window))
        connect(quickWindow, &QWindow::visibleChanged, this, &CloseQuery::WindowVisibilityChanged_);
}

void CloseQuery::Answered_()
{
    answered_ = true;
}

// Each button hides the window and then answers, in one go; so a hidden window counts
// as closed by its title bar only once the answers have had their turn.
void CloseQuery::WindowVisibilityChanged_(bool visible)
{
    if (!visible)
        QMetaObject::invokeMethod(this, &CloseQuery::HiddenWithoutAnswer_, Qt::QueuedConnection);
}

// Closing the question without an answer keeps the program, like "Cancel"; a save made
// later from the menu must not end the run.
void CloseQuery::HiddenWithoutAnswer_()
{
    if (!answered_)
        NegateClose();
}

} // namespace vell::qt
