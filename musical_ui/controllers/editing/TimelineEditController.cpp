/*
 * Links the edit bar's buttons with the edit model and the editor's history. A press arrives as a
 * QML signal and is passed on as a signal of the controller, or, for Save and Share, turns Save
 * off. In the other direction, a flag is written to the model, which publishes it, and the buttons
 * are then set from the model and the history. Nothing here subscribes to the selection, so
 * UpdateEditDeleteButtons has to be called after it changes.
 */
#include "controllers/editing/TimelineEditController.h"

#include "musical_ui/ShowManager.h"
#include "qt_base/ConnectBySignature.h"
#include "controllers/editing/EditModel.h"
#include "controllers/editing/TimeLineEditorBarQml.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/Editor.h"

#include <QQuickItem>
#include <QVariant>

namespace vell::qt {

namespace bar = time_line_editor_bar;

namespace {

QQuickItem* Button(QObject* editBar, const char* name)
{
    // A missing property, or one that holds no item, gives null, which SetEnabled_ skips.
    return editBar ? editBar->property(name).value<QQuickItem*>() : nullptr;
}

} // namespace

TimelineEditController::TimelineEditController(EditModel* editModel, QObject* qmlEditBar,
                                               QQmlApplicationEngine* engine)
    : QmlController(qmlEditBar, engine), editModel_(editModel), editButton_(Button(qmlEditBar, bar::kEditButtonControl)),
      deleteButton_(Button(qmlEditBar, bar::kDeleteButtonControl)),
      undoButton_(Button(qmlEditBar, bar::kUndoButtonControl)), redoButton_(Button(qmlEditBar, bar::kRedoButtonControl)),
      saveButton_(Button(qmlEditBar, bar::kSaveControl)), shareButton_(Button(qmlEditBar, bar::kShareControl))
{
    qRegisterMetaType<cmn::VellEvent*>("cmn::VellEvent*");
    // Sets the starting state: without a selection, Edit and Delete begin disabled.
    UpdateEditDeleteButtons();
    if (!qmlEditBar)
        return;
    ConnectBySignature(qmlEditBar, bar::kEditButton, this, "OnEditButton_()");
    // Delete, Undo and Redo are connected straight to this object's own signals, so they need no
    // slot.
    ConnectBySignature(qmlEditBar, bar::kDeleteButton, this, "DeleteRequested()");
    ConnectBySignature(qmlEditBar, bar::kUndoButton, this, "UndoRequested()");
    ConnectBySignature(qmlEditBar, bar::kRedoButton, this, "RedoRequested()");
    ConnectBySignature(qmlEditBar, bar::kSaveButton, this, "OnSaveButton_()");
    ConnectBySignature(qmlEditBar, bar::kShareButton, this, "OnSaveAndUploadButton_()");
}

TimelineEditController::~TimelineEditController()
{
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
}

void TimelineEditController::SetSaveEnabled(bool enabled)
{
    SetEnabled_(saveButton_, enabled);
}

void TimelineEditController::UpdateButtonStates()
{
    CL::Editor* editor = editModel_->showManager ? editModel_->showManager->GetEditor() : nullptr;
    if (!editor)
        return;
    // Read once, so the buttons and the signal below report the same state.
    const bool canUndo = editor->CanUndo();
    const bool canRedo = editor->CanRedo();
    SetEnabled_(undoButton_, canUndo);
    SetEnabled_(redoButton_, canRedo);
    SetEnabled_(saveButton_, editModel_->changeLogNeedsSave);
    SetEnabled_(shareButton_, editModel_->changeLogNeedsUpload);
    emit UndoRedoStateUpdated(canUndo, canRedo, editModel_->changeLogNeedsSave, editModel_->changeLogNeedsUpload);
}

void TimelineEditController::UpdateEditDeleteButtons()
{
    const bool selected = editModel_->selectedVellEvent != nullptr;
    SetEnabled_(editButton_, selected);
    SetEnabled_(deleteButton_, selected);
}

void TimelineEditController::SetChangeLogModified()
{
    // Each setter publishes at once, so a callback for needs-save still sees the old needs-upload.
    editModel_->SetChangeLogNeedsSave(true);
    editModel_->SetChangeLogNeedsUpload(true);
    UpdateButtonStates();
}

void TimelineEditController::OnChangeLogSaved()
{
    // Needs-upload stays as it was: after an edit and a local save, Save is off and Share is still
    // on.
    editModel_->SetChangeLogNeedsSave(false);
    UpdateButtonStates();
}

void TimelineEditController::OnChangeLogSavedAndUploaded()
{
    editModel_->SetChangeLogNeedsSave(false);
    editModel_->SetChangeLogNeedsUpload(false);
    UpdateButtonStates();
}

void TimelineEditController::OnEditButton_()
{
    // Passes the model's own pointer, not a copy; it is null when nothing is selected.
    emit EditButtonSignal(editModel_->selectedVellEvent);
}

void TimelineEditController::OnSaveButton_()
{
    // Only the button changes, not the flag, so an UpdateButtonStates call while needs-save is
    // still true enables Save again.
    SetEnabled_(saveButton_, false);
}

void TimelineEditController::OnSaveAndUploadButton_()
{
    SetEnabled_(saveButton_, false);
}

void TimelineEditController::SetEnabled_(QQuickItem* button, bool enabled)
{
    if (button)
        button->setEnabled(enabled);
}

} // namespace vell::qt
