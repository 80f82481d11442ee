#pragma once

#include "qt_base/QmlController.h"

class QQuickItem;

namespace cmn {
class VellEvent;
}

namespace vell::qt {

class EditModel;

// The edit bar above the event lists (TimeLineEditorBar.qml, which it wraps and never
// deletes): it keeps Edit, Delete, Undo, Redo, Save and Share enabled exactly when they
// can act, writes the change log's needs-save and needs-upload flags, and relays Edit,
// Delete, Undo and Redo. The tool buttons, Save and Share also reach the main window
// directly. GUI thread only.
class TimelineEditController : public QmlController {
    Q_OBJECT

public:
    // The model is not owned and outlives the controller.
    TimelineEditController(EditModel* editModel, QObject* qmlEditBar, QQmlApplicationEngine* engine);
    ~TimelineEditController() override;

    void SetSaveEnabled(bool enabled);
    // Undo, Redo, Save and Share from the editor's history and the model's flags, then
    // reported; nothing without an editor.
    void UpdateButtonStates();
    // Edit and Delete act on the selected event.
    void UpdateEditDeleteButtons();
    // The flags, published; then the buttons.
    void SetChangeLogModified();
    void OnChangeLogSaved();
    void OnChangeLogSavedAndUploaded();

signals:
    void EditButtonSignal(cmn::VellEvent* vellEvent);
    void UndoRedoStateUpdated(bool canUndo, bool canRedo, bool canSave, bool canShare);
    void DeleteRequested();
    void UndoRequested();
    void RedoRequested();

public slots:
    void OnEditButton_();
    // Save cannot be pressed twice while the main window saves or shares; the state
    // after the save comes with OnChangeLogSaved or OnChangeLogSavedAndUploaded.
    void OnSaveButton_();
    void OnSaveAndUploadButton_();

private:
    static void SetEnabled_(QQuickItem* button, bool enabled);

    EditModel* editModel_;
    QQuickItem* editButton_ = nullptr;
    QQuickItem* deleteButton_ = nullptr;
    QQuickItem* undoButton_ = nullptr;
    QQuickItem* redoButton_ = nullptr;
    QQuickItem* saveButton_ = nullptr;
    QQuickItem* shareButton_ = nullptr;
};

} // namespace vell::qt
