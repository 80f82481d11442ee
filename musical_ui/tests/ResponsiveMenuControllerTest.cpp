/*
 * Drives the window's menu, through real clicks, key presses and direct invocation, and checks
 * what comes out at the controller's relay signals, the window's signals and the popups and
 * dialogs. RelaySpies records which relays fired, and SecondMenu puts a native menu bar beside the
 * window's menu so that both can be compared entry by entry. The tests share one window, whose
 * edit state, flags, export name and already made menus carry over from one test to the next.
 * Tests that change the edit state or open popups therefore restore them, and the order of the
 * slots matters where a test looks at the starting state.
 */
#include "MainWindowFixture.h"

#include "controllers/main/ResponsiveMenuQml.h"
#include "controllers/main/VellMenuBarController.h"
#include "controllers/main/VellMenuBarQml.h"

#include <QKeySequence>
#include <QQmlComponent>
#include <QQmlListReference>
#include <QQmlExtensionPlugin>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

// Statically linked QML plugins are not found by the engine unless the program refers to them;
// these macros do that and must stand at file scope, outside the namespaces below.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

namespace main_window = vell::qt::musical_main;
namespace menu_item = vell::qt::responsive_menu;
namespace menu_bar = vell::qt::vell_menu_bar;

namespace {

// Every relay signal of the menu controller, by signature.
const char* const kRelays[] = {
    "midiCommandsClicked()",
    "oscManagerClicked()",
    "audioManagerClicked()",
    "aboutClicked()",
    "performanceEssentialsClicked()",
    "UndoRequested()",
    "RedoRequested()",
    "DeleteRequested()",
    "PlayPauseRequested()",
    "StopRequested()",
    "ContinuePlayRequested()",
    "JumpToBarStartRequested()",
    "SeekNextMarkerRequested()",
    "SeekPrevMarkerRequested()",
    "SeekNextBarRequested()",
    "SeekPrevBarRequested()",
    "ZoomInRequested()",
    "ZoomOutRequested()",
    "ViewPastLogsRequested()",
    "ExportChangelogClicked(QUrl)",
    "getLatestChangelogClicked()",
    "shareRequested()",
    "saveRequested()",
    "selectAllRequested()",
};

// A spy on each relay, to see which of them fired.
class RelaySpies {
public:
    // Counting starts here, so a test makes a new object right before the input it wants to
    // observe; what fired earlier is not seen.
    explicit RelaySpies(QObject* controller)
    {
        // The signature serves as the map key and as the signal to spy on, so expected results in
        // the tests must spell it exactly as in kRelays, with the parentheses.
        for (const char* relay : kRelays)
            spies_.emplace(relay, MainWindowFixture::Spy(controller, relay));
    }
    // The relays that fired, each with its count.
    QMap<QString, int> Fired() const
    {
        // Silent relays are left out, so comparing with a map of one entry checks two things: that
        // this relay fired once, and that none of the others listed in kRelays fired. An empty map
        // means that all of them stayed silent.
        QMap<QString, int> fired;
        for (const auto& [relay, spy] : spies_)
            if (spy->count() > 0)
                fired.insert(relay, spy->count());
        return fired;
    }

private:
    // Held by pointer, as a QSignalSpy is a QObject and cannot be copied or moved into the map.
    std::map<QString, std::unique_ptr<QSignalSpy>> spies_;
};

// The native menu bar, handed as the second menu to a menu controller of its own over the
// window's menu item. The bar goes after the controller, which only wraps it. Without a
// global menu or Qt Widgets its menus have no native form: the first one made says so once,
// and the bar's properties and signals work all the same. The product's three flags are
// all on or all off; the menu item gets them too and keeps them when the bar goes, so the
// bar's end puts the item's flags back off, as the window's own controller set them.
class SecondMenu {
public:
    // The item belongs to the fixture's window, so the fixture must outlive this object. If the
    // bar cannot be made from its QML, the errors are logged and both Bar() and Controller()
    // return null.
    explicit SecondMenu(MainWindowFixture& main, bool flags = false) : item_(main.MenuItem())
    {
        QQmlComponent component(&main.Engine(), QUrl(QLatin1String(menu_bar::kUrl)));
        // create() hands the new object to the caller, which is why bar_ owns it.
        bar_.reset(component.create());
        if (!bar_) {
            qWarning() << component.errors();
            return;
        }
        // From here on the window's menu item has two controllers, the window's own and this one.
        // An entry chosen in the window's menu therefore also shows up on this controller's
        // relays, which lets Reached() observe both menus through one object.
        controller_ = std::make_unique<vell::qt::ResponsiveMenuController>(
            flags, QStringLiteral("Tessaly"), qobject_cast<QQuickItem*>(item_), &main.Engine(), flags, flags,
            std::make_unique<vell::qt::VellMenuBarController>(bar_.get(), &main.Engine()));
    }
    ~SecondMenu()
    {
        // The controller ends first, while the bar it wraps is still there, and before the item's
        // flags are changed below. The bar itself follows when the members are destroyed, after
        // this body.
        controller_.reset();
        for (const char* flag :
             {menu_item::kShowAudioManager, menu_item::kOscEnabled, menu_item::kShowPerformanceEssentials})
            item_->setProperty(flag, false);
    }

    // Null when the QML could not be loaded, so a test can check it before it uses the controller.
    QObject* Bar() const { return bar_.get(); }
    vell::qt::ResponsiveMenuController* Controller() const { return controller_.get(); }

private:
    // Not owned.
    QObject* item_;
    std::unique_ptr<QObject> bar_;
    // Declared after bar_, since members are destroyed in reverse order and the controller holds a
    // plain pointer to the bar.
    std::unique_ptr<vell::qt::ResponsiveMenuController> controller_;
};

// Brings a shortcut to one spelling by parsing it and writing it out again, so that two
// declarations of the same keys compare equal: "Shift+Ctrl+Z" and "Ctrl+Shift+Z" both become
// "Ctrl+Shift+Z". An entry without a shortcut gives an empty string, which equals that of another
// entry without one.
QString ShortcutText(const QVariant& shortcut)
{
    return QKeySequence(shortcut.toString()).toString(QKeySequence::PortableText);
}

// The bar's menus as "title: text | - | text", separators as "-", hidden items left out.
QStringList BarLayout(QObject* bar)
{
    // QQmlListReference reads the QML list properties by name, so the C++ types of the bar and its
    // menus are not needed here.
    QStringList layout;
    QQmlListReference menus(bar, "menus");
    for (qsizetype m = 0; m < menus.count(); ++m) {
        QStringList texts;
        QQmlListReference items(menus.at(m), "items");
        for (qsizetype i = 0; i < items.count(); ++i) {
            QObject* item = items.at(i);
            // The separator test comes first, so a separator is written as "-" without a look at
            // its visibility or text.
            if (item->property("separator").toBool())
                texts << "-";
            else if (item->property("visible").toBool())
                texts << item->property("text").toString();
        }
        // A menu titled Edit with Undo, a separator and Delete gives "Edit: Undo | - | Delete".
        // The order of menus and items is kept, so comparing two layouts also compares the order.
        layout << menus.at(m)->property("title").toString() + ": " + texts.join(" | ");
    }
    return layout;
}

// Every item of the bar, hidden ones too, by its text.
QMap<QString, QObject*> BarItems(QObject* bar)
{
    // Separators are skipped because they have no text to be found by. The texts have to be unique
    // across all menus, as a later item with the same text replaces the earlier one in the map.
    QMap<QString, QObject*> byText;
    QQmlListReference menus(bar, "menus");
    for (qsizetype m = 0; m < menus.count(); ++m) {
        QQmlListReference items(menus.at(m), "items");
        for (qsizetype i = 0; i < items.count(); ++i)
            if (!items.at(i)->property("separator").toBool())
                byText.insert(items.at(i)->property("text").toString(), items.at(i));
    }
    return byText;
}

// The window menu's sub-menus in the form of BarLayout; the menus must have been made.
QStringList MenuLayout(QObject* mainMenu)
{
    // The menu's items are reached through its QML method itemAt() by name. When a call yields no
    // item the pointer stays null, and the code below copes with that.
    QStringList layout;
    const int menus = mainMenu->property("count").toInt();
    for (int m = 0; m < menus; ++m) {
        QQuickItem* entry = nullptr;
        QMetaObject::invokeMethod(mainMenu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, m));
        QObject* subMenu = entry ? entry->property("subMenu").value<QObject*>() : nullptr;
        // An entry of the main menu that opens no sub-menu adds no line, so the result holds
        // sub-menus alone, like the list of the bar's menus.
        if (!subMenu)
            continue;
        QStringList texts;
        const int count = subMenu->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(subMenu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            // A separator is recognised by having no text property at all: reading it gives an
            // invalid QVariant, which becomes "-". An item whose text is merely empty has a valid
            // one and stays an empty string.
            const QVariant text = item ? item->property("text") : QVariant();
            texts << (text.isValid() ? text.toString() : QStringLiteral("-"));
        }
        layout << subMenu->property("title").toString() + ": " + texts.join(" | ");
    }
    return layout;
}

// Chooses an entry: an action of the window's menu is triggered; an item of the bar is
// activated, as its native item does when the user chooses it (Qt 6.4's platform item has
// no trigger() of its own).
bool Choose(QObject* entry)
{
    // The choice is made by looking for the method, not by the type of the object. A null entry
    // takes the "activate" branch here, but the next line stops before invoking anything and
    // returns false.
    const char* method = entry && entry->metaObject()->indexOfMethod("trigger()") >= 0 ? "trigger" : "activate";
    // The result says that the method was found and called, not that the entry had any effect.
    // Both objects live in the test's thread, so the call is direct and its signals have been
    // emitted when it returns.
    return entry && QMetaObject::invokeMethod(entry, method);
}

// Every action of the window's menu, the hidden one too, by its text.
QMap<QString, QObject*> MenuActions(QObject* menuItem)
{
    // The actions are direct children of the menu item, so the search does not go deeper. The
    // class is compared by name, which also matches QML types derived from it and needs no private
    // Qt header.
    QMap<QString, QObject*> byText;
    for (QObject* child : menuItem->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->inherits("QQuickAction"))
            byText.insert(child->property("text").toString(), child);
    // QMap sorts by key, so the keys of this map and of BarItems() can be compared as lists
    // although the two were filled in different orders.
    return byText;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// fills the table for the test of the same name. init() runs before each row of such a table as
// well, not just once per test function.
class ResponsiveMenuControllerTest : public QObject {
    Q_OBJECT

private:
    // Windows are slow to make in sanitizer builds, so one serves every test; a test that
    // opens a popup or changes the edit state puts it back.
    std::unique_ptr<MainWindowFixture> main_;
    // A home folder with a documents folder, for the export dialog.
    QTemporaryDir home_;

    // Looks an action up by its object name. The warning names the missing one, so that a failing
    // test shows which name no longer matches the QML.
    QObject* Action(const char* name) const
    {
        QObject* action = main_->Find(name);
        if (!action)
            qWarning() << "no action" << name;
        return action;
    }
    // Looked up anew on each call, since the popup may not exist yet; the result is null until it
    // does.
    QObject* AboutPopup() const
    {
        return main_->Property(main_->MenuItem(), menu_item::kAboutWindow)->findChild<QObject*>("aboutPopup");
    }

    // What triggering an entry reaches: the relays of the bar's controller (which also relays
    // the window menu's signals), and the ends of the entries that the window's QML handles
    // itself, named after the relay by which the bar reaches the same receiver.
    QStringList Reached(vell::qt::ResponsiveMenuController* controller, QObject* entry)
    {
        // The spies and the jump popup are fetched before the entry is chosen, so that they catch
        // what the choice sets off.
        RelaySpies relays(controller);
        auto pastLogs = MainWindowFixture::Spy(main_->Window(), main_window::kChangelogManagerOpened);
        QObject* jumpPopup = main_->Find(main_window::kJumpToBarPopup);
        if (!Choose(entry))
            return {QStringLiteral("not chosen")};
        QStringList reached = relays.Fired().keys();
        // The window's menu announces this entry by a signal of the window, the bar by a relay.
        // Giving both the same name makes the two routes comparable.
        if (pastLogs->count() > 0)
            reached << "ViewPastLogsRequested()";
        // The about popup is looked up at this point, after the choice, so that one made by the
        // choice itself is found too.
        const struct {
            QObject* popup;
            const char* end;
        } popups[] = {{jumpPopup, "JumpToBarStartRequested()"}, {AboutPopup(), "about popup"}};
        for (const auto& [popup, end] : popups) {
            if (!popup || !popup->property("visible").toBool())
                continue;
            // Each popup that opened is noted and then closed again, so the next entry starts from
            // a window without popups. One that does not close in time adds a "left open" line,
            // which makes the comparison in the caller fail with a readable reason.
            reached << end;
            QMetaObject::invokeMethod(popup, "close");
            // The init-capture is needed because C++17 lambdas cannot capture a structured binding
            // directly.
            if (!QTest::qWaitFor([popup = popup] { return !popup->property("visible").toBool(); }))
                reached << QStringLiteral("%1 left open").arg(end);
        }
        // Sorted so that two results compare equal whatever the order in which the ends were
        // collected. Only names are returned; how often a relay fired is not part of the result.
        reached.sort();
        return reached;
    }

private slots:
    void initTestCase()
    {
        // Resources built into a static library are not registered by themselves, so this is done
        // by hand before the window's QML can ask for images.
        Q_INIT_RESOURCE(musical_ui_images);
        QVERIFY(QDir(home_.path()).mkdir(QStringLiteral("Documents")));
        // The home folder must be switched before the window is made, so that its code meets the
        // temporary one. On Linux, Qt takes the documents folder from user-dirs.dirs in the
        // configuration folder. With XDG_CONFIG_HOME unset that is looked for under the new home,
        // where there is none, and the answer falls back to Documents in that home.
        qputenv("HOME", home_.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        main_ = std::make_unique<MainWindowFixture>();
        QVERIFY(main_->Window());
    }

    // Key presses trigger QML shortcuts only in the active window, so this is checked before each
    // test instead of once at the start.
    void init() { QVERIFY(main_->Activate()); }

    // Ends the window here, while home_ still exists; left to the destructor, home_ would go
    // first, as it is declared after main_.
    void cleanupTestCase() { main_.reset(); }

    // Every name the controller uses must exist on the menu item.
    void everyNameExists()
    {
        // The controller reaches the QML by strings, which the compiler does not check. A property
        // renamed in the QML would otherwise show up at run time as a value that never arrives.
        QObject* menu = main_->MenuItem();
        QCOMPARE(menu, main_->Property(main_->Window(), main_window::kMenu));
        for (const char* name : menu_item::kProperties)
            QVERIFY2(menu->metaObject()->indexOfProperty(name) >= 0, name);
        for (const char* name : menu_item::kSignals) {
            auto spy = MainWindowFixture::Spy(menu, name);
            // A spy is valid only if the object has a signal with this signature, so validity
            // alone proves that the name exists.
            QVERIFY2(spy && spy->isValid(), name);
        }
        // The window and its menu item must point to the same about window, or one of them would
        // open a popup that the other does not know of.
        QCOMPARE(main_->Property(menu, menu_item::kAboutWindow),
                 main_->Property(main_->Window(), main_window::kAboutWindow));
    }

    void productNameAndFlags()
    {
        // Has to run before any test that opens the menu: with the shared window, the check that
        // helpMenu does not exist yet holds only until the first opening.
        QObject* menu = main_->MenuItem();
        QCOMPARE(menu->property(menu_item::kAppName).toString(), QString("Tessaly"));
        // The menus are made when the menu is first opened.
        QVERIFY(!main_->Find("helpMenu"));
        main_->ClickItem(main_->Find<QQuickItem>("menuIcon"));
        QTRY_VERIFY(main_->Find("mainMenu") && main_->Find("mainMenu")->property("opened").toBool());
        // The product name given to the controller is worked into the texts, so "Tessaly" shows up
        // as "Quit Tessaly" and "About Tessaly...".
        QCOMPARE(Action("quitAction")->property("text").toString(), QString("Quit Tessaly"));
        QCOMPARE(Action("aboutAction")->property("text").toString(), QString("About Tessaly..."));
        QCOMPARE(main_->Find("helpMenu")->property("width").toReal(), 280.0);
        QVERIFY(QMetaObject::invokeMethod(main_->Find("mainMenu"), "close"));
        // Waits until the popup is really gone, as closing may run a transition; a menu still open
        // could take the input of the next test.
        QTRY_VERIFY(!main_->Find("mainMenu")->property("visible").toBool());
        QVERIFY(!menu->property(menu_item::kShowAudioManager).toBool());
        QVERIFY(!menu->property(menu_item::kOscEnabled).toBool());
        QVERIFY(!menu->property(menu_item::kShowPerformanceEssentials).toBool());
    }

    void entriesEnabledAtStart_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("Delete") << "deleteAction" << true;
        QTest::newRow("Select All") << "selectAllAction" << true;
        QTest::newRow("View Past Logs...") << "viewPastLogsAction" << true;
        QTest::newRow("Export Event Log...") << "exportEventLogAction" << true;
        QTest::newRow("MIDI Manager...") << "midiManagerAction" << true;
        // Save, Share, Undo and Redo are off because no edit state has been reported yet. An
        // earlier test that left the edit state on would break these rows.
        QTest::newRow("Save Edits") << "saveEditsAction" << false;
        QTest::newRow("Share Edits") << "shareEditsAction" << false;
        QTest::newRow("Undo") << "undoAction" << false;
        QTest::newRow("Redo") << "redoAction" << false;
        QTest::newRow("Audio Manager...") << "audioManagerAction" << false;
        QTest::newRow("OSC Manager...") << "oscManagerAction" << false;
        QTest::newRow("Performance Essentials...") << "performanceEssentialsAction" << false;
        QTest::newRow("VELL Support Center...") << "supportCenterAction" << false;
    }
    void entriesEnabledAtStart()
    {
        QFETCH(QString, action);
        // QTEST compares with the value of the named column in the current row.
        QTEST(Action(action.toLatin1().constData())->property("enabled").toBool(), "enabled");
    }

    void editShortcutsFollowTheEditState()
    {
        QQuickWindow* window = main_->Window();
        // One set of spies serves both rounds, so the counts add up. A count of exactly 1 at the
        // end shows that the first round left nothing behind.
        RelaySpies relays(main_->Menu());
        auto pressAll = [window] {
            QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
            QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        };
        pressAll();
        QCOMPARE(relays.Fired(), (QMap<QString, int>()));

        // The arguments are undo, redo, save and share, in this order. Share stays off here, which
        // shows that it does not simply follow save.
        main_->Menu()->UpdateUndoRedoState(true, true, true, false);
        pressAll();
        QCOMPARE(relays.Fired(),
                 (QMap<QString, int>{{"saveRequested()", 1}, {"UndoRequested()", 1}, {"RedoRequested()", 1}}));
        QVERIFY(Action("saveEditsAction")->property("enabled").toBool());
        QVERIFY(!Action("shareEditsAction")->property("enabled").toBool());
        // Puts the shared window back to the state in which the other tests expect to find it.
        main_->Menu()->UpdateUndoRedoState(false, false, false, false);
    }

    void switchedOffToolsIgnoreTheirShortcuts()
    {
        RelaySpies relays(main_->Menu());
        QTest::keyClick(main_->Window(), Qt::Key_G, Qt::ShiftModifier | Qt::ControlModifier);
        QTest::keyClick(main_->Window(), Qt::Key_O, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(relays.Fired(), (QMap<QString, int>()));
        // The counterpart to the silence above: this press has to get through, which shows that
        // the window does receive keys and that the first two were ignored because their entries
        // are off.
        QTest::keyClick(main_->Window(), Qt::Key_M, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(relays.Fired(), (QMap<QString, int>{{"midiCommandsClicked()", 1}}));
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("relay");
        // Key and modifiers are stored as int and cast back to their Qt types in keys().
        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("Space") << int(Qt::Key_Space) << none << "PlayPauseRequested()";
        QTest::newRow("Shift+Space") << int(Qt::Key_Space) << shift << "StopRequested()";
        QTest::newRow("Right") << int(Qt::Key_Right) << none << "ContinuePlayRequested()";
        QTest::newRow(",") << int(Qt::Key_Comma) << none << "SeekPrevMarkerRequested()";
        QTest::newRow(".") << int(Qt::Key_Period) << none << "SeekNextMarkerRequested()";
        QTest::newRow("Shift+,") << int(Qt::Key_Comma) << shift << "SeekPrevBarRequested()";
        QTest::newRow("Shift+.") << int(Qt::Key_Period) << shift << "SeekNextBarRequested()";
        QTest::newRow("=") << int(Qt::Key_Equal) << none << "ZoomInRequested()";
        QTest::newRow("-") << int(Qt::Key_Minus) << none << "ZoomOutRequested()";
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "DeleteRequested()";
        QTest::newRow("Delete") << int(Qt::Key_Delete) << none << "DeleteRequested()";
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << "selectAllRequested()";
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, relay);
        RelaySpies relays(main_->Menu());
        QTest::keyClick(main_->Window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The exact comparison matters for keys that differ in the modifier alone. Shift+, must
        // give {"SeekPrevBarRequested()": 1}; if the plain comma's marker relay fired as well, the
        // map would have two entries and the row would fail.
        QCOMPARE(relays.Fired(), (QMap<QString, int>{{relay, 1}}));
    }

    void jumpToBarAndQuitKeys()
    {
        QQuickWindow* window = main_->Window();
        QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier);
        // Waits for "opened", not just "visible", so that the popup has finished its entry before
        // Escape is sent to it.
        QTRY_VERIFY(main_->Find(main_window::kJumpToBarPopup)->property("opened").toBool());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!main_->Find(main_window::kJumpToBarPopup)->property("visible").toBool());

        auto closing = MainWindowFixture::Spy(window, main_window::kClosing);
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(closing->count(), 1);
        // Ctrl+Q asks the window to close, and the window stays up after the request. The tests
        // that follow depend on this, since they use the same window.
        QVERIFY(window->isVisible());
    }

    void menuSignalsReachTheirRelays_data()
    {
        QTest::addColumn<QString>("menuSignal");
        QTest::addColumn<QString>("relay");
        QTest::newRow("performanceEssentialsClicked") << menu_item::kPerformanceEssentialsClicked
                                                      << "performanceEssentialsClicked()";
        QTest::newRow("midiCommandsClicked") << menu_item::kMidiCommandsClicked << "midiCommandsClicked()";
        QTest::newRow("oscManagerClicked") << menu_item::kOscManagerClicked << "oscManagerClicked()";
        QTest::newRow("audioManagerClicked") << menu_item::kAudioManagerClicked << "audioManagerClicked()";
        QTest::newRow("playPause") << menu_item::kPlayPause << "PlayPauseRequested()";
        QTest::newRow("stop") << menu_item::kStop << "StopRequested()";
        QTest::newRow("continuePlay") << menu_item::kContinuePlay << "ContinuePlayRequested()";
        QTest::newRow("nextMarker") << menu_item::kNextMarker << "SeekNextMarkerRequested()";
        QTest::newRow("previousMarker") << menu_item::kPreviousMarker << "SeekPrevMarkerRequested()";
        QTest::newRow("nextBar") << menu_item::kNextBar << "SeekNextBarRequested()";
        QTest::newRow("previousBar") << menu_item::kPreviousBar << "SeekPrevBarRequested()";
        QTest::newRow("zoomIn") << menu_item::kZoomIn << "ZoomInRequested()";
        QTest::newRow("zoomOut") << menu_item::kZoomOut << "ZoomOutRequested()";
        QTest::newRow("deleteSelected") << menu_item::kDeleteSelected << "DeleteRequested()";
        QTest::newRow("undo") << menu_item::kUndo << "UndoRequested()";
        QTest::newRow("redo") << menu_item::kRedo << "RedoRequested()";
        QTest::newRow("getLatestLogClicked") << menu_item::kGetLatestLogClicked << "getLatestChangelogClicked()";
        QTest::newRow("saveClicked") << menu_item::kSaveClicked << "saveRequested()";
        QTest::newRow("shareClicked") << menu_item::kShareClicked << "shareRequested()";
        QTest::newRow("selectAll") << menu_item::kSelectAll << "selectAllRequested()";
    }
    void menuSignalsReachTheirRelays()
    {
        QFETCH(QString, menuSignal);
        QFETCH(QString, relay);
        RelaySpies relays(main_->Menu());
        // The constants are full signatures, but invokeMethod() wants the bare name, so the text
        // is cut at the parenthesis: "undo()" has it at index 4 and becomes "undo".
        const QByteArray name = menuSignal.left(menuSignal.indexOf('(')).toLatin1();
        // Calling a signal by name emits it, so this tests the connection from menu item to relay
        // without any action or shortcut in between.
        QVERIFY(QMetaObject::invokeMethod(main_->MenuItem(), name.constData()));
        QCOMPARE(relays.Fired(), (QMap<QString, int>{{relay, 1}}));
    }

    void windowForwardsTheEntriesItHandles_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("windowSignal");
        QTest::newRow("View Past Logs...") << "viewPastLogsAction" << main_window::kChangelogManagerOpened;
        QTest::newRow("Download Latest Log") << "downloadLatestLogAction" << main_window::kGetLatestLogClicked;
    }
    void windowForwardsTheEntriesItHandles()
    {
        QFETCH(QString, action);
        QFETCH(QString, windowSignal);
        // The spy sits on the window and not on the menu's controller, because the window's QML
        // passes these two entries on itself.
        auto spy = MainWindowFixture::Spy(main_->Window(), windowSignal.toLatin1().constData());
        QVERIFY(QMetaObject::invokeMethod(Action(action.toLatin1().constData()), "trigger"));
        QCOMPARE(spy->count(), 1);
    }

    void aboutOpensTheAboutPopup()
    {
        // The popup may not have been made at this point, and that counts as closed.
        QVERIFY(!AboutPopup() || !AboutPopup()->property("visible").toBool());
        QVERIFY(QMetaObject::invokeMethod(Action("aboutAction"), "trigger"));
        QObject* popup = AboutPopup();
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        QVERIFY(QMetaObject::invokeMethod(popup, "close"));
        QTRY_VERIFY(!popup->property("visible").toBool());
    }

    void exportDialogProposesTheExportName_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("rejected") << false;
    }
    void exportDialogProposesTheExportName()
    {
        QFETCH(bool, accept);
        QQuickWindow* window = main_->Window();
        const QString name = "Export - 2025-01-31 - Demo Show - Demo Theatre";
        // The window's dialog builds its proposal from this property: documents folder, "/", this
        // name and ".pdf".
        window->setProperty(main_window::kExportBaseName, name);
        auto exports = MainWindowFixture::Spy(window, main_window::kExportChangelogClicked);
        RelaySpies relays(main_->Menu());

        QVERIFY(QMetaObject::invokeMethod(Action("exportEventLogAction"), "trigger"));
        QObject* dialog = main_->Find("exportDialog");
        QTRY_VERIFY(dialog->property("visible").toBool());
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QUrl proposed = QUrl::fromLocalFile(documents + "/" + name + ".pdf");
        QCOMPARE(dialog->property("title").toString(), QString("Export Event Log"));
        QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(documents));
        QCOMPARE(dialog->property("selectedFile").toUrl(), proposed);
        QCOMPARE(dialog->property("nameFilters").toStringList(),
                 (QStringList{"PDF files (*.pdf)", "All files (*)"}));

        QVERIFY(QMetaObject::invokeMethod(dialog, accept ? "accept" : "reject"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        if (accept) {
            QCOMPARE(exports->count(), 1);
            // The signal's single argument is the chosen file, which is the proposed one because
            // the dialog is accepted without a change.
            QCOMPARE(exports->first().first().toUrl(), proposed);
        } else {
            QCOMPARE(exports->count(), 0);
        }
        // The window's export goes out through the window's own signal, so the controller's relays
        // stay silent in both rows, the accepted one included.
        QCOMPARE(relays.Fired(), (QMap<QString, int>()));
    }

    void nativeMenuBarNamesExist()
    {
        SecondMenu second(*main_);
        QVERIFY(second.Bar());
        for (const char* name : menu_bar::kProperties)
            QVERIFY2(second.Bar()->metaObject()->indexOfProperty(name) >= 0, name);
        for (const char* name : menu_bar::kSignals) {
            auto spy = MainWindowFixture::Spy(second.Bar(), name);
            QVERIFY2(spy && spy->isValid(), name);
        }
    }

    // The bar holds the window menu's entries, in its menus and order, with their shortcuts
    // and enabled rules, and each reaches the same receiver: compared item by item with the
    // flags and the edit state all off, then all on. The export, quit and support entries
    // end elsewhere and have tests of their own.
    void nativeMenuBarMatchesTheWindowsMenu_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("all off") << false;
        QTest::newRow("all on") << true;
    }
    void nativeMenuBarMatchesTheWindowsMenu()
    {
        QFETCH(bool, on);
        // Opening the menu once makes its sub-menus, without which MenuLayout() would find nothing
        // to read. It is closed again so that it does not get in the way of the entries chosen
        // later.
        main_->ClickItem(main_->Find<QQuickItem>("menuIcon"));
        QObject* mainMenu = nullptr;
        // The lookup is part of the repeated condition, so the menu may also come into being while
        // the macro is waiting.
        QTRY_VERIFY((mainMenu = main_->Find("mainMenu")) && mainMenu->property("opened").toBool());
        QVERIFY(QMetaObject::invokeMethod(mainMenu, "close"));
        QTRY_VERIFY(!mainMenu->property("visible").toBool());

        SecondMenu second(*main_, on);
        // The second controller passes the state to the bar and to the window's menu item alike,
        // so both sides are compared under the same conditions.
        second.Controller()->UpdateUndoRedoState(on, on, on, on);
        QCOMPARE(BarLayout(second.Bar()), MenuLayout(mainMenu));
        const QMap<QString, QObject*> items = BarItems(second.Bar());
        const QMap<QString, QObject*> actions = MenuActions(main_->MenuItem());
        // Checks that both menus know the same texts before the loop looks items up by them; a
        // mismatch ends the test here, so each lookup below finds its item.
        QCOMPARE(items.keys(), actions.keys());
        const QStringList endElsewhere = {"Export Event Log...", "Quit Tessaly", "VELL Support Center..."};
        for (const QString& text : actions.keys()) {
            QObject* item = items.value(text);
            QObject* action = actions.value(text);
            QCOMPARE(ShortcutText(item->property("shortcut")), ShortcutText(action->property("shortcut")));
            QVERIFY2(item->property("enabled") == action->property("enabled"), qPrintable(text));
            // A disabled entry has its shortcut and state compared, but is not chosen. With
            // everything off, few entries reach the second half of the loop; the "all on" row
            // covers the others.
            if (!action->property("enabled").toBool() || endElsewhere.contains(text))
                continue;
            const QStringList viaMenu = Reached(second.Controller(), action);
            // Without this check, two entries that both reach nothing would count as equal.
            QVERIFY2(!viaMenu.isEmpty(), qPrintable(text));
            const QStringList viaBar = Reached(second.Controller(), item);
            QVERIFY2(viaBar == viaMenu, qPrintable(text + ": " + viaBar.join(", ") + " instead of " + viaMenu.join(", ")));
        }
        // The edit state is not among the things SecondMenu restores, so it is reset through the
        // window's own controller.
        main_->Menu()->UpdateUndoRedoState(false, false, false, false);
    }

    // The bar's export dialog proposes what the window's does, in the documents folder where
    // there is one and else in the home folder, with the export name the window's controller
    // sets, also when it changes; its path reaches the export relay.
    void nativeMenuBarExportsLikeTheWindowsMenu_data()
    {
        QTest::addColumn<bool>("documents");
        QTest::newRow("documents folder") << true;
        QTest::newRow("home folder only") << false;
    }
    void nativeMenuBarExportsLikeTheWindowsMenu()
    {
        QFETCH(bool, documents);
        QDir home(home_.path());
        if (!documents)
            QVERIFY(home.rename(QStringLiteral("Documents"), QStringLiteral("Papers")));
        // A failed check returns from the test at once, so a guard puts the folder back on each
        // way out. It holds home by reference and must therefore be declared after it.
        const auto putBack = qScopeGuard([&home, documents] {
            if (!documents)
                home.rename(QStringLiteral("Papers"), QStringLiteral("Documents"));
        });
        QQuickWindow* window = main_->Window();
        window->setProperty(main_window::kExportBaseName, "Export - 2025-01-30 - Demo Show - Demo Theatre");
        // Made after the first name is set and before the second. The bar thus has to pick up a
        // name that is already there, and then follow the change to the one ending in 01-31 that
        // the proposal is built from.
        SecondMenu second(*main_);
        QCOMPARE(second.Bar()->property(menu_bar::kBaseExportName).toString(),
                 QString("Export - 2025-01-30 - Demo Show - Demo Theatre"));
        window->setProperty(main_window::kExportBaseName, "Export - 2025-01-31 - Demo Show - Demo Theatre");

        const QString folder = documents ? home.filePath("Documents") : home.path();
        const QUrl proposed = QUrl::fromLocalFile(folder + "/Export - 2025-01-31 - Demo Show - Demo Theatre.pdf");
        auto windowExports = MainWindowFixture::Spy(window, main_window::kExportChangelogClicked);
        auto barExports = MainWindowFixture::Spy(second.Controller(), "ExportChangelogClicked(QUrl)");
        // One row per way to export: the entry to choose, the object that holds its dialog, the
        // dialog's object name and the spy that must see the file. The spies stay owned by the
        // pointers above.
        const struct {
            QObject* entry;
            QObject* dialogOwner;
            const char* dialog;
            QSignalSpy* exports;
        } routes[] = {
            {Action("exportEventLogAction"), window, "exportDialog", windowExports.get()},
            {BarItems(second.Bar()).value("Export Event Log..."), second.Bar(), "menuBarExportDialog",
             barExports.get()},
        };
        // The window's route runs first and its dialog is closed before the bar's opens, so two
        // dialogs are not up at once.
        for (const auto& route : routes) {
            QVERIFY(Choose(route.entry));
            QObject* dialog = route.dialogOwner->findChild<QObject*>(route.dialog);
            QVERIFY2(dialog, route.dialog);
            QTRY_VERIFY(dialog->property("visible").toBool());
            QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(folder));
            QCOMPARE(dialog->property("selectedFile").toUrl(), proposed);
            QCOMPARE(dialog->property("title").toString(), QString("Export Event Log"));
            QCOMPARE(dialog->property("nameFilters").toStringList(),
                     (QStringList{"PDF files (*.pdf)", "All files (*)"}));
            QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));
            QTRY_VERIFY(!dialog->property("visible").toBool());
            // Each route reports to its own spy, the window's signal or the bar controller's
            // relay, and must do so exactly once.
            QCOMPARE(route.exports->count(), 1);
            QCOMPARE(route.exports->first().first().toUrl(), proposed);
        }
    }

    // The bar's Quit ends the application at once; the window's goes through its closing.
    void nativeMenuBarQuitQuitsTheApplication()
    {
        SecondMenu second(*main_);
        QQmlEngine& engine = main_->Engine();
        // Seen here, not carried out: the test's application goes on.
        QObject::disconnect(&engine, &QQmlEngine::quit, nullptr, nullptr);
        // Must come after the disconnect, which removes all receivers of the signal and would take
        // the spy along. The engine is shared, so the signal's former receivers stay disconnected
        // for the tests that follow.
        QSignalSpy quit(&engine, &QQmlEngine::quit);
        auto closing = MainWindowFixture::Spy(main_->Window(), main_window::kClosing);
        QVERIFY(Choose(BarItems(second.Bar()).value("Quit Tessaly")));
        QCOMPARE(quit.count(), 1);
        // Shows that the bar's entry does not ask the window to close, unlike Ctrl+Q in
        // jumpToBarAndQuitKeys().
        QCOMPARE(closing->count(), 0);
    }

    void nativeMenuBarFollowsTheEditState_data()
    {
        // The four values are undo, redo, save and share. The two rows are exact opposites, so
        // each property is seen both on and off, and mixing up undo with redo or save with share
        // fails in either row.
        QTest::addColumn<QList<bool>>("state");
        QTest::newRow("undo and save") << QList<bool>{true, false, true, false};
        QTest::newRow("redo and share") << QList<bool>{false, true, false, true};
    }
    void nativeMenuBarFollowsTheEditState()
    {
        QFETCH(QList<bool>, state);
        SecondMenu second(*main_);
        second.Controller()->UpdateUndoRedoState(state[0], state[1], state[2], state[3]);
        // The same property names are read from the bar and from the window's menu item, as one
        // call on the controller has to update both.
        for (QObject* menu : {second.Bar(), main_->MenuItem()}) {
            QCOMPARE(menu->property(menu_bar::kCanUndo).toBool(), state[0]);
            QCOMPARE(menu->property(menu_bar::kCanRedo).toBool(), state[1]);
            QCOMPARE(menu->property(menu_bar::kCanSave).toBool(), state[2]);
            QCOMPARE(menu->property(menu_bar::kCanShare).toBool(), state[3]);
        }
        main_->Menu()->UpdateUndoRedoState(false, false, false, false);
    }

    void menuIconOpensTheMenuBelowIt()
    {
        QQuickItem* icon = main_->Find<QQuickItem>("menuIcon");
        main_->ClickItem(icon);
        QObject* menu = main_->Find("mainMenu");
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        // A popup's y is measured from its parent, so a value equal to the icon's height puts the
        // menu's top edge at the icon's lower edge.
        QCOMPARE(menu->property("y").toReal(), icon->height());
        QVERIFY(QMetaObject::invokeMethod(menu, "close"));
        QTRY_VERIFY(!menu->property("visible").toBool());
    }
};

// The generated .moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header; it needs the full class and so must come after it.
QTEST_MAIN(ResponsiveMenuControllerTest)
#include "ResponsiveMenuControllerTest.moc"
