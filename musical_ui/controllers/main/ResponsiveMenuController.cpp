/*
 * Joins one or two QML menus to a single set of controller signals, so that a listener need not
 * know which menu a request came from. The constructor passes in the flags, then connects the menu
 * item, then the second menu if there is one. From there requests flow out through
 * signal-to-signal connections, and edit state flows in through UpdateUndoRedoState, which writes
 * to both menus. About is the exception among the requests: it is handled here, by opening the
 * window that the menu item refers to.
 */
#include "controllers/main/ResponsiveMenuController.h"

#include "qt_base/ConnectBySignature.h"
#include "controllers/main/ResponsiveMenuQml.h"
#include "controllers/main/VellMenuBarQml.h"
#include "vell_ui/AboutWindowQml.h"

#include <QQuickItem>

namespace vell::qt {

namespace menu = responsive_menu;
namespace bar = vell_menu_bar;

ResponsiveMenuController::ResponsiveMenuController(bool showAudioManager, const QString& appName,
                                                   QQuickItem* menuItem, QQmlApplicationEngine* engine,
                                                   bool oscEnabled, bool showPerformanceEssentials,
                                                   std::unique_ptr<QmlController> secondMenu)
    : QmlController(menuItem, engine), secondMenu_(std::move(secondMenu)), appName_(appName)
{
    // Without a menu item nothing is set or connected, for the second menu either. ConnectQml
    // relies on this check, since it uses the item without testing it.
    if (!qmlObject_)
        return;
    qmlObject_->setProperty(menu::kShowAudioManager, showAudioManager);
    qmlObject_->setProperty(menu::kOscEnabled, oscEnabled);
    qmlObject_->setProperty(menu::kShowPerformanceEssentials, showPerformanceEssentials);
    // The second menu has name constants of its own, so each flag is written once per menu. A new
    // flag needs both writes.
    if (QObject* menuBar = MenuBar_()) {
        menuBar->setProperty(bar::kShowAudioManager, showAudioManager);
        menuBar->setProperty(bar::kOscEnabled, oscEnabled);
        menuBar->setProperty(bar::kShowPerformanceEssentials, showPerformanceEssentials);
    }
    ConnectQml();
}

// Destroying the controller also destroys the second menu's controller, which secondMenu_ owns.
ResponsiveMenuController::~ResponsiveMenuController() = default;

void ResponsiveMenuController::ConnectQml()
{
    QObject* item = qmlObject_;
    item->setProperty(menu::kAppName, appName_);

    ConnectBySignature(item, menu::kAboutClicked, this, "AboutClicked_()");
    // Each row joins a signal of the item to a signal of this object, with no slot between:
    // "undo()" from the menu leaves here as UndoRequested(). Both sides are text, so a row that
    // names a signal missing from the class still compiles. A new request needs the QML signal,
    // its constant, a signal in the class and a row here.
    const struct {
        const char* qmlSignal;
        const char* relay;
    } relays[] = {
        {menu::kPerformanceEssentialsClicked, "performanceEssentialsClicked()"},
        {menu::kMidiCommandsClicked, "midiCommandsClicked()"},
        {menu::kOscManagerClicked, "oscManagerClicked()"},
        {menu::kAudioManagerClicked, "audioManagerClicked()"},
        {menu::kPlayPause, "PlayPauseRequested()"},
        {menu::kStop, "StopRequested()"},
        {menu::kContinuePlay, "ContinuePlayRequested()"},
        {menu::kNextMarker, "SeekNextMarkerRequested()"},
        {menu::kPreviousMarker, "SeekPrevMarkerRequested()"},
        {menu::kNextBar, "SeekNextBarRequested()"},
        {menu::kPreviousBar, "SeekPrevBarRequested()"},
        {menu::kZoomIn, "ZoomInRequested()"},
        {menu::kZoomOut, "ZoomOutRequested()"},
        {menu::kDeleteSelected, "DeleteRequested()"},
        {menu::kUndo, "UndoRequested()"},
        {menu::kRedo, "RedoRequested()"},
        {menu::kGetLatestLogClicked, "getLatestChangelogClicked()"},
        {menu::kSaveClicked, "saveRequested()"},
        {menu::kShareClicked, "shareRequested()"},
        {menu::kSelectAll, "selectAllRequested()"},
    };
    for (const auto& relay : relays)
        ConnectBySignature(item, relay.qmlSignal, this, relay.relay);
    ConnectSecondMenu_();
}

// Having no second menu is an ordinary case and ends the work here. Otherwise qmlObject_ must not
// be null, which holds because the constructor has checked it before ConnectQml runs.
void ResponsiveMenuController::ConnectSecondMenu_()
{
    QObject* menuBar = MenuBar_();
    if (!menuBar)
        return;
    menuBar->setProperty(bar::kAppName, appName_);
    // Copied once by hand because the change signal connected next reports only later changes; a
    // name already set on the item would otherwise not reach the bar.
    CopyExportBaseName_();
    // Qt::UniqueConnection refuses a second connection of the same pair, so a repeated connect
    // would not make the slot run twice.
    ConnectBySignature(qmlObject_, menu::kBaseExportNameChanged, this, "CopyExportBaseName_()",
                       Qt::UniqueConnection);
    ConnectBySignature(menuBar, bar::kAboutClicked, this, "AboutClicked_()");
    // Carries an argument, unlike the rows below: the bar's signal has to supply a QUrl for the
    // connection to hold.
    ConnectBySignature(menuBar, bar::kExportChangelogClicked, this, "ExportChangelogClicked(QUrl)",
                       Qt::UniqueConnection);
    // The targets are largely those of the item's table, so undo from either menu ends in
    // UndoRequested(). Jump to bar and past logs have rows only here.
    const struct {
        const char* barSignal;
        const char* relay;
    } relays[] = {
        {bar::kGetLatestLogClicked, "getLatestChangelogClicked()"},
        {bar::kMidiCommandsClicked, "midiCommandsClicked()"},
        {bar::kAudioManagerClicked, "audioManagerClicked()"},
        {bar::kOscManagerClicked, "oscManagerClicked()"},
        {bar::kUndoClicked, "UndoRequested()"},
        {bar::kRedoClicked, "RedoRequested()"},
        {bar::kDeleteClicked, "DeleteRequested()"},
        {bar::kSelectAllClicked, "selectAllRequested()"},
        {bar::kPlayPauseClicked, "PlayPauseRequested()"},
        {bar::kStopClicked, "StopRequested()"},
        {bar::kContinuePlayClicked, "ContinuePlayRequested()"},
        {bar::kJumpToBarClicked, "JumpToBarStartRequested()"},
        {bar::kNextMarkerClicked, "SeekNextMarkerRequested()"},
        {bar::kPrevMarkerClicked, "SeekPrevMarkerRequested()"},
        {bar::kNextBarClicked, "SeekNextBarRequested()"},
        {bar::kPrevBarClicked, "SeekPrevBarRequested()"},
        {bar::kZoomInClicked, "ZoomInRequested()"},
        {bar::kZoomOutClicked, "ZoomOutRequested()"},
        {bar::kSaveClicked, "saveRequested()"},
        {bar::kShareClicked, "shareRequested()"},
        {bar::kViewPastLogsClicked, "ViewPastLogsRequested()"},
        {bar::kPerformanceEssentialsClicked, "performanceEssentialsClicked()"},
    };
    for (const auto& relay : relays)
        ConnectBySignature(menuBar, relay.barSignal, this, relay.relay);
}

// Writes the same four values to both menus. The bar comes first and does not depend on the item,
// so it is updated even where qmlObject_ is null.
void ResponsiveMenuController::UpdateUndoRedoState(bool canUndo, bool canRedo, bool canSave, bool canShare)
{
    if (QObject* menuBar = MenuBar_()) {
        menuBar->setProperty(bar::kCanUndo, canUndo);
        menuBar->setProperty(bar::kCanRedo, canRedo);
        menuBar->setProperty(bar::kCanSave, canSave);
        menuBar->setProperty(bar::kCanShare, canShare);
    }
    if (!qmlObject_)
        return;
    qmlObject_->setProperty(menu::kCanUndo, canUndo);
    qmlObject_->setProperty(menu::kCanRedo, canRedo);
    qmlObject_->setProperty(menu::kCanSave, canSave);
    qmlObject_->setProperty(menu::kCanShare, canShare);
}

void ResponsiveMenuController::AboutClicked_()
{
    if (!qmlObject_)
        return;
    // The conversion gives null when the property is missing or holds no object, and the click
    // then does nothing. AutoConnection calls directly within the window's own thread and queues
    // the call from another.
    if (auto* about = qmlObject_->property(menu::kAboutWindow).value<QObject*>())
        QMetaObject::invokeMethod(about, about_window::kOpen, Qt::AutoConnection);
}

// Runs one way, from item to bar; a name changed on the bar is not written back. The value passes
// on as the QVariant it was read as.
void ResponsiveMenuController::CopyExportBaseName_()
{
    if (QObject* menuBar = MenuBar_(); menuBar && qmlObject_)
        menuBar->setProperty(bar::kBaseExportName, qmlObject_->property(menu::kBaseExportName));
}

// Null has two causes, no second menu or a second controller without a QML object, and callers
// treat them alike.
QObject* ResponsiveMenuController::MenuBar_() const
{
    return secondMenu_ ? secondMenu_->GetQmlObject() : nullptr;
}

} // namespace vell::qt
