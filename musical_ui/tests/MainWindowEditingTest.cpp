// Editing in the whole main window over this product's player interface on a copy of the
// demo show: the menu follows the edit state, Ctrl+Z undoes, the attacca icon marks the
// log, the edited song follows the player, the timeline strip follows playback, songs
// and zoom, and a second load leaves one of each controller.
#include "MainControllerHarness.h"
#include "QuickItems.h"
#include "RecorderDestination.h"

#include "controllers/editing/EditController.h"
#include "controllers/editing/EditPanelQml.h"
#include "controllers/lists/MarkerListController.h"
#include "controllers/lists/MarkerListModel.h"
#include "controllers/main/MusicalMainQml.h"
#include "controllers/main/ResponsiveMenuController.h"
#include "controllers/main/ResponsiveMenuQml.h"
#include "controllers/lists/SongListQml.h"
#include "controllers/timeline/TimeLineMarkerController.h"
#include "controllers/timeline/TimeLineQml.h"
#include "controllers/timeline/TimelineController.h"
#include "vell_tessaly/Tessaly2Interface.h"

#include "vell_core/Cut.h"
#include "vell_core/Editor.h"

#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using vell::qt::EditController;
namespace window = vell::qt::musical_main;

// Each test gets its window from init and gives it back in cleanup, while the harness and its
// player factory are set up once. The tests act at one end, with a real click or key or a direct
// controller call, and check at the other: QML properties, the player's state or its change log.
// The cases count on song "1" being selected at the start.
class MainWindowEditingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainControllerHarness> harness_;
    // Borrowed pointer to the player the factory made last. Ownership leaves with the returned
    // unique_ptr, so it is good only while the receiver keeps that player, and a new call of the
    // factory replaces it.
    Interface* player_ = nullptr;

    vell::qt::MusicalMainController& Main() { return harness_->Controller(); }
    QQuickWindow* Window() { return qobject_cast<QQuickWindow*>(harness_->Window()); }
    QObject* Menu() { return Main().GetMenuController()->GetQmlObject(); }
    QObject* Timeline() { return harness_->Property(window::kTimelineControl).value<QObject*>(); }
    bool MenuFlag(const char* name) { return Menu()->property(name).toBool(); }
    // The list is reached in two hops, from the window to the edit panel and from the panel to its
    // list. Nothing is cached, so a call after a reload asks the window again.
    QQuickItem* SongList()
    {
        auto* panel = harness_->Property(window::kEditPanelControl).value<QQuickItem*>();
        return panel->property(vell::qt::edit_panel::kSongListControl).value<QQuickItem*>();
    }
    // The row counts from zero and is not the song number: the icon of song "1" is in "songRow0".
    QQuickItem* AttaccaIcon(int row)
    {
        return FindItem(FindItem(SongList(), "songRow" + QString::number(row)), QStringLiteral("stateIcon"));
    }
    // Events are written out as text so that two states of the log can be compared by content, not
    // by the identity of the event objects.
    std::vector<std::string> PanelEvents(const std::string& song)
    {
        std::vector<std::string> rows;
        for (const auto& event : player_->GetChangeLogPanelEvents(song)) {
            std::ostringstream line;
            event->WriteString(line);
            rows.push_back(line.str());
        }
        return rows;
    }
    // Shown, active and with a focused item, so that clicks and shortcuts reach it.
    bool Activate()
    {
        QQuickWindow* shown = Window();
        if (!QTest::qWaitForWindowExposed(shown))
            return false;
        // Activation is only requested here and comes later from the window system, so both the
        // active window and the focus item are waited for.
        shown->requestActivate();
        return QTest::qWaitForWindowActive(shown) && QTest::qWaitFor([shown] { return shown->activeFocusItem(); });
    }

private slots:
    void initTestCase()
    {
        UseRecorderDestination();
        harness_ = std::make_unique<MainControllerHarness>();
        harness_->product.showRehearsalNotice = false;
        // The raw pointer is kept before ownership moves to the caller. The lambda captures this,
        // so the test object must outlive the harness's use of it.
        harness_->product.makeInterface = [this](const std::string& folder, const std::string& settings) {
            auto player = std::make_unique<vell::Tessaly2Interface>(folder, settings, nullptr);
            player_ = player.get();
            return player;
        };
    }
    void cleanupTestCase() { harness_.reset(); }

    void init()
    {
        harness_->Open();
        // The first song's load reaches the editing through the player-event bridge.
        QTRY_COMPARE(SongList()->property(vell::qt::song_list_view::kCurrentIndex).toInt(), 0);
        // When this fails in init, Qt Test does not run the test function, so no click or key is
        // sent to an inactive window.
        QVERIFY(Activate());
    }
    void cleanup() { harness_->Close(); }

    void theMenuFollowsAnEditAndCtrlZUndoesIt()
    {
        QVERIFY(!MenuFlag(vell::qt::responsive_menu::kCanSave));
        QVERIFY(!Main().HasUnsavedChanges());
        const std::vector<std::string> before = PanelEvents("1");
        // The cut goes straight to the edit controller, as if a view had made it, and must add
        // exactly one row to the log of song "1".
        Main().GetEditController()->onVellMakeEvent(CL::Cut(9600, 11520));
        QCOMPARE(PanelEvents("1").size(), before.size() + 1);
        QVERIFY(MenuFlag(vell::qt::responsive_menu::kCanUndo));
        QVERIFY(MenuFlag(vell::qt::responsive_menu::kCanSave));
        QVERIFY(MenuFlag(vell::qt::responsive_menu::kCanShare));
        QVERIFY(Main().HasUnsavedChanges());

        QTest::keyClick(Window(), Qt::Key_Z, Qt::ControlModifier);
        // The whole text is compared, not just the count, so undo must take away this very cut.
        QCOMPARE(PanelEvents("1"), before);
        QVERIFY(!MenuFlag(vell::qt::responsive_menu::kCanUndo));
        QVERIFY(MenuFlag(vell::qt::responsive_menu::kCanRedo));
        // The log reads as it did before, yet saving stays enabled: an undone edit still counts as
        // an unsaved change.
        QVERIFY(MenuFlag(vell::qt::responsive_menu::kCanSave));
        QVERIFY(Main().HasUnsavedChanges());
    }

    void cyclingAnAttaccaIconEnablesSaveAndShare()
    {
        // The actions' own enabled state is read here, which also covers the step from the menu's
        // flags to what the user can press.
        auto* save = harness_->Window()->findChild<QObject*>(QStringLiteral("saveEditsAction"));
        auto* share = harness_->Window()->findChild<QObject*>(QStringLiteral("shareEditsAction"));
        QVERIFY(save && share);
        QVERIFY(!save->property("enabled").toBool());
        const uint8_t state = player_->GetAttacca("1");
        Click(AttaccaIcon(0));
        // The state runs through three values and wraps, so 0 gives 1 and 2 gives 0. The cast is
        // needed because the sum is an int and QCOMPARE wants equal types.
        QCOMPARE(player_->GetAttacca("1"), uint8_t((state + 1) % 3));
        QVERIFY(save->property("enabled").toBool());
        QVERIFY(share->property("enabled").toBool());
        QVERIFY(Main().HasUnsavedChanges());
    }

    void thePlayheadFollowsPlayback()
    {
        QObject* playhead = Timeline()->property(vell::qt::time_line::kPlayheadItem).value<QObject*>();
        QCOMPARE(playhead->property("basePos").toInt(), 0);
        Click(harness_->Window()->findChild<QQuickItem*>(QLatin1String(window::kPlayButton)));
        // The position moves only as playback runs, so it is polled for up to five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(playhead->property("basePos").toInt() > 0, 5000);
        Main().Stop_();
    }

    // Song "10" reaches its first marker, "Letter E" at 3840, without a loop before it.
    // The marker list, behind the mixer's tab at start, is made when its tab is chosen and
    // shows the row passed before.
    void thePlayersMarkerMarksThePassedRow()
    {
        player_->LoadSong("10");
        vell::qt::MarkerListController* markers = Main().GetEditController()->GetMarkerList();
        // The model is filled while no marker view exists yet, as the next check shows.
        QTRY_COMPARE(markers->GetModel()->ItemAt(0).name, std::string("Letter E"));
        QCOMPARE(harness_->Window()->property(window::kMarkerListControl).value<QObject*>(), nullptr);
        Click(harness_->Window()->findChild<QQuickItem*>(QLatin1String(window::kPlayButton)));
        // The marker is reached by playing up to it, hence the long limit. The controller keeps
        // the passed row even without a view.
        QTRY_COMPARE_WITH_TIMEOUT(markers->GetPassedIndex(), 0, 20000);
        Click(harness_->Window()->findChild<QQuickItem*>(QStringLiteral("markerListTab")));
        auto* markerView = harness_->Window()->property(window::kMarkerListControl).value<QQuickItem*>();
        QVERIFY(markerView);
        // Read once without waiting: the new view must already have the row that was passed before
        // it was made.
        QCOMPARE(markerView->property("passedIndex").toInt(), 0);
        QTRY_VERIFY(markerView->isVisible());
        Main().Stop_();
    }

    void theZoomKeyScalesTheStrip()
    {
        QCOMPARE(Timeline()->property(vell::qt::time_line::kViewScale).toDouble(), 1.0);
        QTest::keyClick(Window(), Qt::Key_Equal);
        // One key press takes the scale from 1.0 to 1.6. The strip gets half a second to show it,
        // then the controller must hold the same value.
        QTRY_COMPARE_WITH_TIMEOUT(Timeline()->property(vell::qt::time_line::kViewScale).toDouble(), 1.6, 500);
        QCOMPARE(Main().GetTimelineController()->GetViewScale(), 1.6);
    }

    void theEditedSongFollowsThePlayerIntoTheNextSong()
    {
        Click(harness_->Window()->findChild<QQuickItem*>(QLatin1String(window::kNextButton)));
        // Row 1 is the second row of the list, which holds song "2".
        QTRY_COMPARE(SongList()->property(vell::qt::song_list_view::kCurrentIndex).toInt(), 1);
        QCOMPARE(player_->GetCurrentSongNumber(), std::string("2"));
        // The strip shows the new song: its two meters.
        const auto& meters = Main().GetTimelineController()->GetMeterLabels();
        // A wrong count ends the test here, before the two labels are indexed.
        QCOMPARE(meters.size(), size_t(2));
        QCOMPARE(meters[0]->GetQmlObject()->property("labelText").toString(), QString(" 4/4"));
        QCOMPARE(meters[1]->GetQmlObject()->property("labelText").toString(), QString(" 3/4"));
        // The edit model and the editor now edit song "2".
        const size_t before = PanelEvents("2").size();
        Main().GetEditController()->onVellMakeEvent(CL::Cut(1920, 3840));
        QCOMPARE(PanelEvents("2").size(), before + 1);
        QCOMPARE(player_->GetChangeLogEditor()->GetSelectedSongNumber(), std::string("2"));
    }

    void loadingTheShowAgainLeavesOneOfEachController()
    {
        // A QPointer becomes null when its object is destroyed, so these two show whether the old
        // controllers are really gone.
        QPointer<EditController> first = Main().GetEditController();
        QPointer<vell::qt::TimelineController> firstTimeline = Main().GetTimelineController();
        QVERIFY(first && firstTimeline);
        QVERIFY(!firstTimeline->GetRegions().empty());
        // A view-start pause of the old strip is running when the show goes.
        firstTimeline->PauseViewStartSync(250);
        Main().LoadShow_();
        // Checked right after the call, with no waiting in the test: the old controllers must not
        // outlive the reload.
        QVERIFY(first.isNull());
        QVERIFY(firstTimeline.isNull());
        EditController* edit = Main().GetEditController();
        QVERIFY(edit);
        QTRY_COMPARE(SongList()->property(vell::qt::song_list_view::kCurrentIndex).toInt(), 0);
        QTRY_VERIFY(!Main().GetTimelineController()->GetRegions().empty());
        // This outlasts the pause of 250 started on the old strip, so anything left of it would
        // act while the test still runs.
        QTest::qWait(300);

        // One song list controller: one click advances the state once.
        QSignalSpy relayed(edit, &EditController::AttaccaStateChanged);
        const uint8_t state = player_->GetAttacca("1");
        Click(AttaccaIcon(0));
        // A leftover second controller would relay the signal twice and move the state two steps,
        // from 0 to 2 instead of 1.
        QCOMPARE(relayed.size(), 1);
        QCOMPARE(player_->GetAttacca("1"), uint8_t((state + 1) % 3));

        // One edit controller behind the menu: one undo per request.
        edit->onVellMakeEvent(CL::Cut(9600, 11520));
        // Two cuts are needed: a doubled undo would then remove both and leave two - 2 rows, where
        // one undo leaves two - 1.
        edit->onVellMakeEvent(CL::Cut(11520, 13440));
        const size_t two = PanelEvents("1").size();
        emit Main().GetMenuController()->UndoRequested();
        QCOMPARE(PanelEvents("1").size(), two - 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// after it.
QTEST_MAIN(MainWindowEditingTest)
#include "MainWindowEditingTest.moc"
