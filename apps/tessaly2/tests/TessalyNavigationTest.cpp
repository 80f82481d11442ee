// The operator's navigation on a copy of the demo show with this product's real player
// interface: the playlist, the transport keys and buttons, the bar entry, the score pages
// and the error of a fade this player cannot do. On a real screen (Xvfb) it also saves
// pictures of the playlist and of the score for people to look at.
#include "ObservedProduct.h"
#include "WindowScreenshot.h"

#include "DemoShowCopy.h"
#include "QuickItems.h"

#include "controllers/main/MusicalMainController.h"
#include "controllers/devices/MidiManagerController.h"
#include "controllers/main/MusicalMainQml.h"

#include "player_core/Interface.h"
#include "vell_midi/VirtualMidiInput.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Each case acts through clicks, keys or controller calls, then compares two sides: the properties
// of the QML items and the state of the player reached through product_.last. Every case gets its
// own show copy and controller, while the engine, the product and the data folder serve the whole
// run. The window follows the player with a delay, so its state is mostly polled with the QTRY
// macros, and plain checks come after a polled one has settled. Items are found by object name, so
// renaming one in QML breaks the cases that use it.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_tessaly2_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

using vell::qt::MusicalMainController;
namespace window = vell::qt::musical_main;

namespace {

// The slot's visible image holds the page it was given, loaded.
bool ShowsItsPage(QQuickItem* slot)
{
    // Status 1 is Image.Ready. The source is compared as well, because a slot that still shows its
    // previous page is also ready.
    auto* shown = slot->property("shown").value<QQuickItem*>();
    return shown && shown->property("status").toInt() == 1 &&
           shown->property("source").toUrl().toString() == slot->property("pageSource").toString();
}

// Recognises the dialog by a property that it declares: property() gives an invalid value for an
// unknown name. Returns null while no such window is visible, so callers can poll it.
QWindow* ErrorDialog()
{
    for (QWindow* dialog : QGuiApplication::topLevelWindows())
        if (dialog->isVisible() && dialog->property("okCheckboxString").isValid())
            return dialog;
    return nullptr;
}

} // namespace

class TessalyNavigationTest : public QObject {
    Q_OBJECT

    QTemporaryDir dataHome_;
    QQmlApplicationEngine engine_;
    ObservedProduct product_;
    std::unique_ptr<DemoShowCopy> show_;
    // Declared after the engine, product and show that it is built on, so it is destroyed before
    // them.
    std::unique_ptr<MusicalMainController> controller_;

    QQuickWindow* Window() const { return qobject_cast<QQuickWindow*>(controller_->GetQmlObject()); }
    // Needs product_.last to be set, as it is once init has built the controller.
    Interface& Player() const { return *product_.last; }
    QQuickItem* Item(const QString& name) const { return FindItem(Window()->contentItem(), name); }
    QString Banner() const { return Window()->property(window::kSongTitle).toString(); }
    QQuickItem* SongList() const { return Item(QStringLiteral("songList")); }
    // Rows count from 0 and are not song numbers: row 2 is song "10". The row is looked up at each
    // call, since a list view may rebuild its rows.
    QQuickItem* Row(int row) const { return FindItem(SongList(), "songRow" + QString::number(row)); }
    QString RowText(int row, const char* part) const
    {
        return FindItem(Row(row), QLatin1String(part))->property("text").toString();
    }
    // Gives the file name alone, so a path ending in "/down.svg" reads "down.svg" wherever the
    // icons are stored.
    QString RowIcon(int row) const
    {
        return FindItem(Row(row), QStringLiteral("stateIcon"))->property("source").toUrl().fileName();
    }
    int Highlighted() const { return SongList()->property("currentIndex").toInt(); }
    // A property that the control lacks also reads as false, so a misspelt name would satisfy a
    // negated check.
    bool Toggled(const char* name) const { return Item(QStringLiteral("playControl"))->property(name).toBool(); }

    // Key events go to the item with focus, so a case that types must first have an active window
    // and a focus item.
    void Activate()
    {
        Window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(Window()));
        QTRY_VERIFY(Window()->activeFocusItem() != nullptr);
    }

private slots:
    void initTestCase()
    {
        // Set before the first controller is built, so the product finds its data folder in the
        // temporary directory.
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // No MIDI input, whatever the machine has.
        vell_midi::SetMidiInputBackend(std::make_shared<vell_midi::VirtualMidiInput>());
    }

    // A fresh show and window for each case, opened on song "1".
    void init()
    {
        show_ = std::make_unique<DemoShowCopy>();
        controller_ = std::make_unique<MusicalMainController>(&engine_, &product_, show_->Folder());
        QVERIFY(QTest::qWaitForWindowExposed(Window()));
        // The window can be exposed before the song has loaded; waiting here lets each case start
        // from a loaded song 1.
        QTRY_COMPARE(Banner(), QString("Overture"));
    }

    void cleanup()
    {
        // The order matters: the controller goes first, then the objects waiting for deferred
        // deletion, and only then the show copy they were working on.
        controller_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        show_.reset();
    }

    void thePlaylistListsLoadsAndFollowsTheSongs()
    {
        // The rows are read without polling below, so the list has to be filled first.
        QTRY_COMPARE(SongList()->property("count").toInt(), 3);
        // The expected order is 1, 2, 10; sorted as text, "10" would come before "2".
        const struct {
            const char* number;
            const char* name;
            const char* icon;
        } rows[] = {{"1", "Overture", "down.svg"}, {"2", "Two Voices", "check.svg"}, {"10", "Finale", "x.svg"}};
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(RowText(row, "songNumber"), QString(rows[row].number));
            QCOMPARE(RowText(row, "songName"), QString(rows[row].name));
            QCOMPARE(RowIcon(row), QString(rows[row].icon));
        }
        QCOMPARE(Highlighted(), 0);

        Click(Item(window::kNextButton));
        QTRY_COMPARE(Banner(), QString("Two Voices"));
        // The highlight is the list's own currentIndex, apart from the banner, so it is waited for
        // separately.
        QTRY_COMPARE(Highlighted(), 1);
        Click(Item(window::kPrevButton));
        QTRY_COMPARE(Banner(), QString("Overture"));
        QTRY_COMPARE(Highlighted(), 0);

        Click(FindItem(Row(1), QStringLiteral("songName")));
        QTRY_COMPARE(Banner(), QString("Two Voices"));
        QCOMPARE(QString::fromStdString(Player().GetCurrentSongNumber()), QString("2"));
        QTRY_COMPARE(Highlighted(), 1);

        // The icon cycles continue, skip, plays and back; the player follows each step and
        // the loaded song stays.
        for (int expected : {2, 0, 1}) {
            // Song 1 starts at 1, so three clicks take it through 2 and 0 back to 1, and the icon
            // checked after the loop is the one it began with.
            Click(FindItem(Row(0), QStringLiteral("stateIcon")));
            QTRY_COMPARE(int(Player().GetAttacca("1")), expected);
        }
        QCOMPARE(RowIcon(0), QString("down.svg"));
        // Row 0 was clicked while row 1 was loaded, so this shows that a click on the icon does
        // not load its row.
        QCOMPARE(Banner(), QString("Two Voices"));
        QCOMPARE(Highlighted(), 1);
    }

    void theKeysPlayPauseStopAndJumpToABar()
    {
        Activate();
        QTest::keyClick(Window(), Qt::Key_Space);
        // The three flags are tested in one expression, so they must all hold at the same moment.
        QTRY_VERIFY(Toggled("stopToggled") && Toggled("pauseEnabled") && !Toggled("pauseToggled"));
        QVERIFY(Player().GetIsPlaying());
        QTest::keyClick(Window(), Qt::Key_Space);
        QTRY_VERIFY(Toggled("pauseToggled"));
        QVERIFY(Player().GetIsPaused());
        // The same key that started and paused now resumes; only Shift+Space stops.
        QTest::keyClick(Window(), Qt::Key_Space);
        QTRY_VERIFY(Toggled("stopToggled") && Toggled("pauseEnabled") && !Toggled("pauseToggled"));
        QVERIFY(Player().GetIsPlaying() && !Player().GetIsPaused());
        QTest::keyClick(Window(), Qt::Key_Space, Qt::ShiftModifier);
        QTRY_VERIFY(!Toggled("stopToggled") && !Toggled("pauseEnabled") && !Toggled("pauseToggled"));
        QVERIFY(!Player().GetIsPlaying());

        // A Qt Quick Controls popup is a QObject and not an item, so it is looked up among the
        // window's child objects.
        QObject* popup = Window()->findChild<QObject*>(window::kJumpToBarPopup);
        QObject* field = Window()->findChild<QObject*>(window::kBarNumberField);
        QVERIFY(popup && field);
        QTest::keyClick(Window(), Qt::Key_B, Qt::ControlModifier);
        // Typing waits for "opened", which turns true once the opening transition is over, so that
        // the digit goes to the field.
        QTRY_VERIFY(popup->property("opened").toBool());
        QTest::keyClick(Window(), Qt::Key_5);
        QTest::keyClick(Window(), Qt::Key_Enter);
        // "visible" stays true during the closing transition, so this waits until the popup is
        // completely gone.
        QTRY_VERIFY(!popup->property("visible").toBool());
        // The bar number leads the string, padded to four digits: bar 5 gives "0005".
        QVERIFY2(QString::fromStdString(Player().GetBarString(Player().GetTickIndex())).startsWith("0005"),
                 Player().GetBarString(Player().GetTickIndex()).c_str());

        // Kept to show that a failed jump leaves the position alone.
        const uint32_t atBar5 = Player().GetTickIndex();
        QTest::keyClick(Window(), Qt::Key_B, Qt::ControlModifier);
        QTRY_VERIFY(popup->property("opened").toBool());
        for (Qt::Key digit : {Qt::Key_9, Qt::Key_9, Qt::Key_9})
            QTest::keyClick(Window(), digit);
        QTest::keyClick(Window(), Qt::Key_Enter);
        QTRY_COMPARE(field->property("text").toString(), QString("Bar not found!"));
        // The message is selected whole, so the next digit typed would replace it.
        QCOMPARE(field->property("selectedText").toString(), QString("Bar not found!"));
        QVERIFY(popup->property("visible").toBool());
        QCOMPARE(Player().GetTickIndex(), atBar5);
        QTest::keyClick(Window(), Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());
    }

    void theScoreFollowsThePlayerAndTurnsIt()
    {
        Click(Item(QStringLiteral("scoreTab")));
        QQuickItem* label = Item(QStringLiteral("pageLabel"));
        QTRY_COMPARE(label->property("text").toString(), QString("Page 1 of 6"));
        QVERIFY(label->isVisible());

        // LookupPage counts pages from 1 and gives the song number and the tick where the page
        // starts. Page 2 is still in song 1, past its beginning.
        const auto page2 = Player().LookupPage(2);
        QCOMPARE(page2.first, std::string("1"));
        QVERIFY(page2.second > 0);
        Click(Item(QStringLiteral("scoreNextButton")));
        QTRY_COMPARE(Player().GetTickIndex(), page2.second);
        QTRY_COMPARE(label->property("text").toString(), QString("Page 2 of 6"));

        // The player's page event turns the view by itself.
        controller_->HandlePlayerEvent(12, 1, QString());
        QCOMPARE(Item(QStringLiteral("scoreView"))->property("currentIndex").toInt(), 0);
        // The event carries the page counted from 1, the view's index counts from 0: page 2 gives
        // 1. It is handled within the call, so no polling is needed. It also leaves the view on
        // page 2, from where the next click must reach page 3.
        controller_->HandlePlayerEvent(12, 2, QString());
        QCOMPARE(Item(QStringLiteral("scoreView"))->property("currentIndex").toInt(), 1);

        // Page 3 opens the next song where it starts.
        const auto page3 = Player().LookupPage(3);
        QCOMPARE(page3.first, std::string("2"));
        Click(Item(QStringLiteral("scoreNextButton")));
        QTRY_COMPARE(Banner(), QString("Two Voices"));
        QCOMPARE(QString::fromStdString(Player().GetCurrentSongNumber()), QString("2"));
        // The tick is compared after the song, since a tick has meaning only within its own song.
        QTRY_COMPARE(Player().GetTickIndex(), page3.second);
    }

    // Song 1 holds at its caesura with Pause lit; loading another song shows that song's
    // own state: no caesura and no pause. Playing starts a bar before the caesura.
    void aSongLoadedAtACaesuraHoldShowsItsOwnState()
    {
        // Stays 0 if the song has no such event; with several, the last one in the list wins.
        uint32_t caesura = 0;
        for (const auto& event : Player().GetChangeLogPanelEvents("1")) {
            if (event->code() == 'N')
                caesura = event->start();
        }
        // Each match overwrites the one before, leaving the last first beat listed before the
        // caesura. With bars at ticks 0, 1920 and 3840 and a caesura at 3840, that would be 1920,
        // because the comparison is strict.
        uint32_t barBefore = 0;
        for (const TL::BarsBeats& entry : Player().GetBarsBeats("1")) {
            if (entry.beat() == 1 && entry.tick() < caesura)
                barBefore = entry.tick();
        }
        // Fails also when no caesura was found, since no tick is below 0.
        QVERIFY(barBefore > 0);
        Player().Seek(barBefore);
        controller_->Play_();
        // The bar is played in real time up to the hold, which may take longer than the default
        // five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(Player().GetIsPaused(), 20000);
        QCOMPARE(Player().GetTickIndex(), caesura);
        QTRY_COMPARE(Window()->property(window::kFlowControlLabel).toString(), QString("Caesura"));
        QTRY_VERIFY(Toggled("pauseToggled"));

        Click(FindItem(Row(1), QStringLiteral("songName")));
        QTRY_COMPARE(Banner(), QString("Two Voices"));
        // Polled, because the lamp may change later than the banner.
        QTRY_VERIFY(!Toggled("pauseToggled"));
        QTRY_COMPARE(Window()->property(window::kFlowControlLabel).toString(), QString());
        QVERIFY(!Player().GetIsPaused() && !Player().GetIsPlaying());
    }

    // This player has no fade: asking for one while playing shows why instead of ending the program.
    void aFadeShowsThatThisPlayerHasNone()
    {
        controller_->Play_();
        QTRY_VERIFY(Player().GetIsPlaying());
        controller_->Fade_(3000);
        // The dialog is waited for, as the error need not appear within the Fade_ call.
        QTRY_VERIFY(ErrorDialog() != nullptr);
        QCOMPARE(ErrorDialog()->property("title").toString(), QString("Playback Error"));
        QCOMPARE(ErrorDialog()->property("text").toString(), QString("Fade not implemented in this player."));
        // The refused fade must leave playback running.
        QVERIFY(Player().GetIsPlaying());
        // Ends the playback this case began before cleanup destroys the controller.
        controller_->Stop_();
    }

    // Shift+Ctrl+M opens one "MIDI Manager" window with a row per remote command; without
    // MIDI inputs its list is empty and its lamp off.
    void theMidiManagerOpensFromTheKeyboard()
    {
        Activate();
        QTest::keyClick(Window(), Qt::Key_M, Qt::ShiftModifier | Qt::ControlModifier);
        // The manager is null until it is first asked for.
        QTRY_VERIFY(controller_->GetMidiManager() != nullptr);
        auto* midi = qobject_cast<QWindow*>(controller_->GetMidiManager()->GetQmlObject());
        QVERIFY(midi && midi->isVisible());
        QCOMPARE(midi->title(), QStringLiteral("MIDI Manager"));
        QCOMPARE(controller_->GetMidiManager()->GetRows().size(), size_t{9});
        QCOMPARE(midi->property("sourceModel").toStringList(), QStringList());
        QVERIFY(!midi->property("sourceStatus").toBool());

        // A second request must not add a window.
        controller_->ShowMidiManager_();
        // Any window already released with deleteLater is removed first, so that the count covers
        // only those that stay.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int windows = 0;
        for (QWindow* window : QGuiApplication::topLevelWindows())
            windows += window->title() == QStringLiteral("MIDI Manager") ? 1 : 0;
        QCOMPARE(windows, 1);
    }

    // Drawn only on a real screen: the playlist, then the score two pages at a time.
    void screenshots()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("pictures are taken on a real screen only");
        QTRY_COMPARE(SongList()->property("count").toInt(), 3);
        SaveScreenshot(Window(), "playlist.png");

        Click(Item(QStringLiteral("scoreTab")));
        Click(Item(QStringLiteral("twoUpButton")));
        QQuickItem* view = Item(QStringLiteral("scoreView"));
        // The page event must find the view in two-page mode already, or the slots checked below
        // would not be the ones in use.
        QTRY_VERIFY(view->property("twoUpMode").toBool());
        controller_->HandlePlayerEvent(12, 2, QString());
        QQuickItem* left = FindItem(view, QStringLiteral("leftPage"));
        QQuickItem* right = FindItem(view, QStringLiteral("rightPage"));
        // Slot indexes count from 0: with page 2 turned up, the left slot holds index 1 and the
        // right one index 2.
        QCOMPARE(left->property("pageIndex").toInt(), 1);
        QCOMPARE(right->property("pageIndex").toInt(), 2);
        // Pages load in the background; each slot swaps its page in once it is ready.
        QTRY_VERIFY(ShowsItsPage(left) && ShowsItsPage(right));
        SaveScreenshot(Window(), "score-two-up.png");
    }
};

// The include that follows brings in the meta-object code for the class, which Q_OBJECT needs when
// a class is declared in a .cpp file.
QTEST_MAIN(TessalyNavigationTest)
#include "TessalyNavigationTest.moc"
