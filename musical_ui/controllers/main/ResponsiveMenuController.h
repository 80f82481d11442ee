#pragma once

#include "qt_base/QmlController.h"

#include <QString>
#include <QUrl>

#include <memory>

class QQmlApplicationEngine;
class QQuickItem;

namespace vell::qt {

// Drives the main menu item of the main window: passes in the product's name and flags,
// relays the menu's requests as its own signals, keeps the undo, redo, save and share
// entries in step with the edit state, and opens the About popup. It never deletes the item.
// JumpToBarStartRequested, ViewPastLogsRequested and ExportChangelogClicked are declared for
// the main window controller to connect; only a second, native menu (VellMenuBar.qml, with
// its controller) would emit them, and this program gives none. Such a menu gets the same
// name, flags and edit state as the menu item, and follows the item's export name.
class ResponsiveMenuController : public QmlController {
    Q_OBJECT

public:
    ResponsiveMenuController(bool showAudioManager, const QString& appName, QQuickItem* menuItem,
                             QQmlApplicationEngine* engine, bool oscEnabled, bool showPerformanceEssentials,
                             std::unique_ptr<QmlController> secondMenu = nullptr);
    ~ResponsiveMenuController() override;

signals:
    void midiCommandsClicked();
    void oscManagerClicked();
    void audioManagerClicked();
    void aboutClicked();
    void performanceEssentialsClicked();
    void UndoRequested();
    void RedoRequested();
    void DeleteRequested();
    void PlayPauseRequested();
    void StopRequested();
    void ContinuePlayRequested();
    void JumpToBarStartRequested();
    void SeekNextMarkerRequested();
    void SeekPrevMarkerRequested();
    void SeekNextBarRequested();
    void SeekPrevBarRequested();
    void ZoomInRequested();
    void ZoomOutRequested();
    void ViewPastLogsRequested();
    void ExportChangelogClicked(QUrl path);
    void getLatestChangelogClicked();
    void shareRequested();
    void saveRequested();
    void selectAllRequested();

public slots:
    void UpdateUndoRedoState(bool canUndo, bool canRedo, bool canSave, bool canShare);

private slots:
    void AboutClicked_();
    // The export name is set on the window's menu item; the second menu proposes the same.
    void CopyExportBaseName_();

private:
    void ConnectQml();
    void ConnectSecondMenu_();
    // The second menu's QML object, or null.
    QObject* MenuBar_() const;

    std::unique_ptr<QmlController> secondMenu_;
    QString appName_;
};

} // namespace vell::qt
