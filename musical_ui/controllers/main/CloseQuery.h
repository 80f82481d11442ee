#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QQmlEngine;

namespace vell::qt {

class InputDialogController;

// The question asked when the main window closes with unsaved change-log edits: save
// and close, close without saving, or stay. It knows the main window controller only by
// its invokable HasUnsavedChanges(), its slot onSaveButton() and its signal
// SaveCompleted(), which the owner connects to CloseAfterSave. Ending the run is
// QCoreApplication::exit(0). GUI thread only.
class CloseQuery : public QObject {
    Q_OBJECT

public:
    explicit CloseQuery(QQmlEngine* engine, QObject* parent = nullptr);
    ~CloseQuery() override;

    // Opens the question when controller has unsaved changes, else ends the run.
    void Ask(QObject* controller);
    // True while a close waits for the answer or for the save it started.
    bool IsCloseRequested() const;

public slots:
    void CloseApp();
    // Ends the run when a close waits for this save.
    void CloseAfterSave();
    void NegateClose();
    void deleteSavePromptDialog();

private slots:
    void Answered_();
    void WindowVisibilityChanged_(bool visible);
    void HiddenWithoutAnswer_();

private:
    void OpenPrompt_(QObject* controller);

    QQmlEngine* engine_;
    std::unique_ptr<InputDialogController> savePrompt_;
    bool closeRequested_ = false;
    bool answered_ = false;
};

} // namespace vell::qt
