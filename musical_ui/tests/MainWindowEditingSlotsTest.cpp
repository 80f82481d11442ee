// The main window's editing slots over this product's player interface on the demo show
// with one event of each kind: the tool windows they open, one per kind, their end with
// their window and with the show, the selections they relay between the lists and the
// timeline strip, Select All, drags within the song, and the notices.
#include "MainControllerHarness.h"
#include "QuickItems.h"
#include "RecorderDestination.h"
#include "WrittenShow.h"

#include "controllers/editing/EditController.h"
#include "controllers/tools/EditToolController.h"
#include "controllers/tools/EditToolQml.h"
#include "controllers/lists/EventListController.h"
#include "controllers/lists/EventListModel.h"
#include "controllers/lists/MarkerListController.h"
#include "controllers/lists/MarkerListModel.h"
#include "controllers/main/MusicalMainQml.h"
#include "controllers/main/ResponsiveMenuController.h"
#include "controllers/timeline/TimeLineMarkerController.h"
#include "controllers/timeline/TimeLineQml.h"
#include "controllers/timeline/TimeRegionController.h"
#include "controllers/timeline/TimelineController.h"
#include "vell_tessaly/Tessaly2Interface.h"
#include "vell_ui/BarAndBeatPanelQml.h"

#include "vell_core/Cut.h"
#include "vell_core/Editor.h"

#include <QPointer>
#include <QQuickItem>
#include <QFile>
#include <QQuickWindow>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using vell::qt::EditToolController;
namespace window = vell::qt::musical_main;
namespace tool = vell::qt::edit_tool;
namespace panel = vell::qt::bar_and_beat_panel;

// Drives the editing slots by call, signal, mouse and key, and compares what the tool windows, the
// lists, the timeline strip and the change log show afterwards. Open() builds the harness, whose
// product makes the player interface and leaves a plain pointer to it in player_, so the other
// helpers work only after it. Reopen() returns once the first song has reached the editing. Tools
// are deleted through deferred deletes, which a case must deliver before it checks that they are
// gone.
class MainWindowEditingSlotsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainControllerHarness> harness_;
    // Not owned: the main window gets the owning pointer. It is set again whenever an interface is
    // made, and must not be used between a Close() and the next opening.
    Interface* player_ = nullptr;

    vell::qt::MusicalMainController& Main() { return harness_->Controller(); }
    QObject* Timeline() { return harness_->Property(window::kTimelineControl).value<QObject*>(); }

    // Opens the main window on the demo show with the editing events, on this product's
    // player interface, or on the headless one over a show of the songs when given.
    void Open(const std::vector<WrittenShow::Song>& songs = {})
    {
        harness_ = std::make_unique<MainControllerHarness>();
        harness_->product.showRehearsalNotice = false;
        // Done before the window opens, so that the events are loaded with the show.
        harness_->show.EditChangeLog(DemoShowCopy::AddEditingEvents);
        if (!songs.empty())
            written_ = std::make_unique<WrittenShow>(songs);
        // Runs at each show load, also on LoadShow_() and Reopen(), and reads written_ at that
        // time. written_ therefore has to be set before the first opening and live as long as the
        // harness.
        harness_->product.makeInterface = [this](const std::string& folder,
                                                 const std::string& settings) -> std::unique_ptr<Interface> {
            std::unique_ptr<Interface> player;
            if (written_)
                player = std::make_unique<HeadlessInterface>(written_->Folder().toStdString(), settings);
            else
                player = std::make_unique<vell::Tessaly2Interface>(folder, settings, nullptr);
            // Taken before the return, which gives the ownership away.
            player_ = player.get();
            return player;
        };
        Reopen();
    }
    void Reopen()
    {
        // The product outlives a Close() and keeps its earlier mixers. Waiting for a count above
        // this one, and not just for a mixer, makes the second opening wait for its own song load
        // too.
        const size_t mixers = harness_->product.mixers.size();
        harness_->Open();
        if (written_) {
            // The headless player reports no song load: it is handed on as the bridge does.
            Main().GetTimelineController()->LoadSong("1");
            Main().GetEditController()->OnSongLoaded("1");
            return;
        }
        // The first song's load reaches the editing through the player-event bridge; this
        // product makes its mixer then, last.
        QTRY_VERIFY(harness_->product.mixers.size() > mixers);
    }
    // Shown, active and with a focused item, so that shortcuts reach it.
    bool Activate()
    {
        auto* shown = qobject_cast<QQuickWindow*>(harness_->Window());
        if (!QTest::qWaitForWindowExposed(shown))
            return false;
        shown->requestActivate();
        return QTest::qWaitForWindowActive(shown) && QTest::qWaitFor([shown] { return shown->activeFocusItem(); });
    }
    void Undo()
    {
        // A failed QVERIFY leaves only this helper. The case is marked as failed but runs on in
        // its caller.
        QVERIFY(Activate());
        // Goes through the window's Ctrl+Z shortcut, so the shortcut is tested together with the
        // undo.
        QTest::keyClick(qobject_cast<QWindow*>(harness_->Window()), Qt::Key_Z, Qt::ControlModifier);
    }

    // The song's event of the code, with the fixture's id (markers: the song's markers).
    cmn::VellEvent* Event(char code)
    {
        // Markers come from a list of their own. In both branches rfind with position 0 tests for
        // a prefix: "fixture.cut" matches, "my.fixture.cut" does not.
        if (code == 'E') {
            for (cmn::VellEvent* marker : player_->GetMarkers("1"))
                if (marker->EventId().rfind("fixture.", 0) == 0)
                    return marker;
            return nullptr;
        }
        // The member keeps the returned event alive. The next call for a code other than 'E'
        // replaces the list, so don't hold on to an earlier pointer across it.
        panelEvents_ = player_->GetChangeLogPanelEvents("1");
        for (const auto& event : panelEvents_)
            if (event->code() == static_cast<unsigned char>(code) && event->EventId().rfind("fixture.", 0) == 0)
                return event.get();
        return nullptr;
    }

    QWindow* ToolWindow(char code)
    {
        // Null when no tool of this kind is open, which callers use as the sign that nothing was
        // opened.
        vell::qt::QmlController* open = Main().GetOpenTool(static_cast<unsigned char>(code));
        return open ? qobject_cast<QWindow*>(open->GetQmlObject()) : nullptr;
    }
    static QString Chosen(QWindow* toolWindow, const char* chooser)
    {
        return toolWindow->findChild<QObject*>(QLatin1String(chooser))->property(panel::kDisplayText).toString();
    }
    // The bar and beat the tool's in choosers show.
    static QString InBarBeat(QWindow* toolWindow)
    {
        // Gives text such as "1:1", in the same form as BarBeatOf, so that the two can be compared
        // directly.
        return Chosen(toolWindow, panel::kInBarInput) + QLatin1Char(':') + Chosen(toolWindow, panel::kInBeatInput);
    }
    QString BarBeatOf(uint32_t tick)
    {
        // The bar number is text while the beat is a number, hence the two conversions.
        const TL::BarsBeats at = player_->GetBarBeatByTick(tick);
        return QString::fromStdString(at.bar_number()) + QLatin1Char(':') + QString::number(at.beat());
    }
    // The marker list is made when its tab is first chosen: the mixer's is current at start.
    QObject* MarkerView()
    {
        harness_->Window()->findChild<QObject*>(QStringLiteral("markerTabs"))->setProperty("currentIndex", 0);
        return Main().GetEditController()->GetMarkerList()->GetQmlObject();
    }

    QQuickItem* EditBarButton(const char* name)
    {
        return harness_->Window()->findChild<QQuickItem*>(QLatin1String(name));
    }
    void Click(QQuickItem* item)
    {
        // As in Undo(), a failure here does not stop the calling case.
        QVERIFY(item);
        // The centre is mapped to scene coordinates because the click goes to the window. An item
        // that is covered by another window's content is still clicked, but one hidden under
        // another item in its own window is not.
        QTest::mouseClick(item->window(), Qt::LeftButton, {},
                          item->mapToScene(item->boundingRect().center()).toPoint());
    }
    // Delivers the pending deletes and no other events, so a case can look at an object just
    // before and just after its deletion.
    static void DeliverDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    Interface::Events panelEvents_;
    std::unique_ptr<WrittenShow> written_;

private slots:
    // Runs once, before the first case makes a player interface.
    void initTestCase() { UseRecorderDestination(); }
    void cleanup()
    {
        // The events came from the player and go first. The written show goes last because the
        // headless player works on its folder until the harness is gone.
        panelEvents_.clear();
        harness_.reset();
        written_.reset();
    }

    // Each row pairs an event code with its tool's class name without namespace and ending: 'B'
    // and "CutTool" stand for vell::qt::CutToolController.
    void theEditButtonOpensTheToolOfTheEventsKind_data()
    {
        QTest::addColumn<char>("code");
        QTest::addColumn<QString>("tool");
        QTest::newRow("vamp") << '@' << QStringLiteral("VampTool");
        QTest::newRow("repeat") << 'A' << QStringLiteral("RepeatTool");
        QTest::newRow("cut") << 'B' << QStringLiteral("CutTool");
        QTest::newRow("transpose") << 'C' << QStringLiteral("TransposeTool");
        QTest::newRow("tempo") << 'D' << QStringLiteral("TempoTool");
        QTest::newRow("marker") << 'E' << QStringLiteral("MarkerTool");
        QTest::newRow("click") << 'L' << QStringLiteral("ClickTool");
        QTest::newRow("skip") << 'M' << QStringLiteral("SkipTool");
        QTest::newRow("caesura") << 'N' << QStringLiteral("CaesuraTool");
        QTest::newRow("osc") << 'S' << QStringLiteral("OscTool");
    }
    void theEditButtonOpensTheToolOfTheEventsKind()
    {
        QFETCH(char, code);
        QFETCH(QString, tool);
        Open();
        cmn::VellEvent* event = Event(code);
        QVERIFY(event);
        // The id and the position are copied before the tool opens, so the comparisons don't rely
        // on the event pointer afterwards.
        const std::string id = event->EventId();
        const QString at = BarBeatOf(event->start());
        // The signal the edit controller raises for its edit button, so the connection to the main
        // window is tested as well.
        emit Main().GetEditController()->EditButtonSignal(event);
        QWindow* shown = ToolWindow(code);
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(QString(Main().GetOpenTool(code)->metaObject()->className()),
                 QStringLiteral("vell::qt::") + tool + QStringLiteral("Controller"));
        // Tells a tool that changes an existing event from one that makes a new event, where it is
        // false.
        QVERIFY(shown->property(tool::kIsEdit).toBool());
        QCOMPARE(shown->property(tool::kEventId).toString(), QString::fromStdString(id));
        QCOMPARE(InBarBeat(shown), at);
    }

    // Sound effects have no tool; nothing opens for no event.
    void otherKindsOpenNothing()
    {
        Open();
        // Checks that no tool is open to begin with; otherwise the same check after the two calls
        // would say little.
        for (char code : {'@', 'A', 'B', 'C', 'D', 'E', 'L', 'M', 'N', 'S'})
            QVERIFY(!Main().GetOpenTool(static_cast<unsigned char>(code)));
        cmn::VellEvent sound('Q', 1920, 3840, "sound");
        Main().onEditButton(&sound);
        Main().onEditButton(nullptr);
        for (char code : {'@', 'A', 'B', 'C', 'D', 'E', 'L', 'M', 'N', 'S', 'Q', 'R'})
            QVERIFY(!Main().GetOpenTool(static_cast<unsigned char>(code)));
        // An event without a tool is passed over silently, with no failure dialog.
        QVERIFY(MainControllerHarness::Dialogs().empty());
    }

    // New events go at the playhead without a selection, over it with one.
    void theToolButtonsOpenAtThePlayheadOrOverTheSelection()
    {
        Open();
        Main().GetTimelineController()->SetPlayheadPosition(1920);
        Click(EditBarButton("cutToolButton"));
        QWindow* cut = ToolWindow('B');
        QVERIFY(cut && cut->isVisible());
        QVERIFY(!cut->property(tool::kIsEdit).toBool());
        // Without a selection the in and out choosers both stand at the playhead, so the range is
        // empty until the user changes it.
        QCOMPARE(InBarBeat(cut), BarBeatOf(1920));
        QCOMPARE(Chosen(cut, panel::kOutBarInput) + QLatin1Char(':') + Chosen(cut, panel::kOutBeatInput), BarBeatOf(1920));
        // Out of the way of the next click.
        cut->close();

        // The strip counts in base units of 25 ticks: 40 is tick 1000 and 80 is tick 2000, the
        // positions expected of the vamp tool below.
        Timeline()->setProperty(vell::qt::time_line::kSelectionStart, 40);
        Timeline()->setProperty(vell::qt::time_line::kSelectionEnd, 80);
        // Switched on last, so that the selection is active only once both edges are set.
        Timeline()->setProperty(vell::qt::time_line::kSelectionActive, true);
        Click(EditBarButton("vampToolButton"));
        QWindow* vamp = ToolWindow('@');
        QVERIFY(vamp && vamp->isVisible());
        QCOMPARE(InBarBeat(vamp), BarBeatOf(1000));
        QCOMPARE(Chosen(vamp, panel::kOutBarInput) + QLatin1Char(':') + Chosen(vamp, panel::kOutBeatInput), BarBeatOf(2000));
    }

    // The caesura's shift may begin no earlier than where the player may start the song: here
    // the timeline and the song start at 1440, on the song's first beat, so the window offers
    // the whole beat.
    void theCaesuraButtonPassesTheMinimumStartTick()
    {
        Open({{"1", 1440, 7680, 7680, {}, -1}});
        // Checks the premise of the case: without this minimum the shift range below would prove
        // nothing about it.
        QCOMPARE(player_->GetMinStartTickIndex(), uint32_t(1440));
        Main().onCaesuraButton(1440);
        QWindow* caesura = ToolWindow('N');
        QVERIFY(caesura && caesura->isVisible());
        QCOMPARE(InBarBeat(caesura), QStringLiteral("1:1"));
        QCOMPARE(caesura->property(tool::kInShiftMin).toLongLong(), 0);
        // A beat has 960 ticks, so shifts of 0 to 959 stay within it and 960 would already be the
        // next beat.
        QCOMPARE(caesura->property(tool::kInShiftMax).toLongLong(), 959);
    }

    // A cut over the selection band is added and undone; at the playhead it is empty
    // and refused.
    void aCutOverTheSelectionIsAddedAndUndone()
    {
        Open();
        // The show already holds events, so the case compares against counts taken beforehand and
        // not against fixed numbers.
        const size_t rows = Main().GetEditController()->GetEventList()->GetModel()->rowCount();
        const size_t regions = Main().GetTimelineController()->GetRegions().size();
        Main().onCutButton(1000, 2000);
        // Calls the window's confirm method as its OK button would. The call is direct within one
        // thread, so the row and the region can be checked right after it.
        QMetaObject::invokeMethod(ToolWindow('B'), "confirm");
        QCOMPARE(size_t(Main().GetEditController()->GetEventList()->GetModel()->rowCount()), rows + 1);
        QCOMPARE(Main().GetTimelineController()->GetRegions().size(), regions + 1);
        // One undo has to take the cut out of both the list and the strip.
        Undo();
        QCOMPARE(size_t(Main().GetEditController()->GetEventList()->GetModel()->rowCount()), rows);
        QCOMPARE(Main().GetTimelineController()->GetRegions().size(), regions);
    }

    // A double click on the vamp's strip region opens its tool; a count of 3 and OK
    // changes the row, one Undo restores it.
    void aDoubleClickedVampIsChangedAndUndone()
    {
        Open();
        vell::qt::EventListModel* model = Main().GetEditController()->GetEventList()->GetModel();
        // Searches afresh on each call, by code and start tick, because an edit can move or
        // replace rows. A missing row gives an empty string, which fails the comparison.
        const auto vampRow = [&] {
            for (int row = 0; row < model->rowCount(); ++row)
                if (model->ItemAt(row).code == '@' && model->ItemAt(row).startTick == 5760)
                    return model->ItemAt(row).text;
            return QString();
        };
        QCOMPARE(vampRow(), QString("∞"));
        vell::qt::TimelineController* timeline = Main().GetTimelineController();
        for (const auto& region : timeline->GetRegions())
            if (region->GetEvent()->EventId() == "fixture.vamp") {
                // A real double click starts with a single click that selects the region, so both
                // handlers run in this order.
                region->Clicked_();
                region->DoubleClicked_();
                break;
            }
        QWindow* vamp = ToolWindow('@');
        QVERIFY(vamp && vamp->isVisible());
        // The double click must open the existing vamp for editing, not a tool for a new one at
        // the same place.
        QVERIFY(vamp->property(tool::kIsEdit).toBool());
        // Given as text, as typed into the field; the row then shows it as "3x".
        vamp->setProperty(tool::kValue, QStringLiteral("3"));
        QMetaObject::invokeMethod(vamp, "confirm");
        QCOMPARE(vampRow(), QString("3x"));
        Undo();
        QCOMPARE(vampRow(), QString("∞"));
    }

    // A double click on a row of the event list opens the tool of that row's event.
    void aDoubleClickOnAnEventRowOpensItsTool()
    {
        Open();
        QVERIFY(Activate());
        const cmn::VellEvent* cut = Event('B');
        QVERIFY(cut);
        // Copied at once, as the event pointer is not needed beyond this.
        const uint32_t cutStart = cut->start();
        vell::qt::EventListModel* model = Main().GetEditController()->GetEventList()->GetModel();
        int cutRow = -1;
        // The start tick picks the fixture's cut out from other rows with code 'B'.
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->ItemAt(row).code == 'B' && model->ItemAt(row).startTick == cutStart)
                cutRow = row;
        QVERIFY(cutRow >= 0);
        auto* view = harness_->Window()->findChild<QQuickItem*>(QStringLiteral("eventListView"));
        QVERIFY(view);
        QQuickItem* row = nullptr;
        // A list view makes its row items as needed, so the item may not exist yet. The assignment
        // sits inside the condition so that the search is repeated on every try.
        QTRY_VERIFY((row = FindItem(view, QStringLiteral("eventRow%1").arg(cutRow))) && row->isVisible());
        QTest::mouseDClick(row->window(), Qt::LeftButton, {}, row->mapToScene(row->boundingRect().center()).toPoint());
        QWindow* shown = ToolWindow('B');
        QVERIFY(shown && shown->isVisible());
        QVERIFY(shown->property(tool::kIsEdit).toBool());
        // The id shows that the tool holds this row's event, and not just some cut.
        QCOMPARE(shown->property(tool::kEventId).toString(), QStringLiteral("fixture.cut"));
    }

    void oneToolPerKind()
    {
        Open();
        Main().onMarkerButton(1920);
        // A QPointer becomes null when its object is deleted, so the case can see the deletion
        // without touching freed memory.
        QPointer<vell::qt::QmlController> first = Main().GetOpenTool('E');
        QPointer<QObject> firstWindow = first->GetQmlObject();
        Main().onMarkerButton(3840);
        // The replaced tool is only marked for deletion by the second call, so the null checks
        // need this first.
        DeliverDeletes();
        QVERIFY(first.isNull());
        QVERIFY(firstWindow.isNull());
        QVERIFY(ToolWindow('E') && ToolWindow('E')->isVisible());

        // A tool of another kind leaves the open marker tool alone: only tools of the same kind
        // replace each other.
        Main().onCutButton(1920, 3840);
        QVERIFY(ToolWindow('E') && ToolWindow('E')->isVisible());
        QVERIFY(ToolWindow('B') && ToolWindow('B')->isVisible());
    }

    // The window's close button ends the tool once the event loop runs, not inside the
    // tool's own closing signal.
    void closingTheWindowDeletesTheToolAfterwards()
    {
        Open();
        Main().onVampButton(1920, 3840);
        QPointer<vell::qt::QmlController> open = Main().GetOpenTool('@');
        QVERIFY(open);
        ToolWindow('@')->close();
        // The tool no longer counts as open as soon as its window closes, although the object
        // still exists until the deferred delete is delivered.
        QVERIFY(!Main().GetOpenTool('@'));
        QVERIFY(!open.isNull());
        DeliverDeletes();
        QVERIFY(open.isNull());
    }

    // The tools point to the edit controller of the show: a new show takes them away.
    void aNewShowTakesTheToolsAway()
    {
        Open();
        emit Main().GetEditController()->EditButtonSignal(Event('@'));
        QPointer<vell::qt::QmlController> open = Main().GetOpenTool('@');
        // Both are watched because the window must go with its controller; a window left behind
        // could still call into the deleted one.
        QPointer<QObject> openWindow = open->GetQmlObject();
        Main().LoadShow_();
        DeliverDeletes();
        QVERIFY(open.isNull());
        QVERIFY(openWindow.isNull());
        QVERIFY(!Main().GetOpenTool('@'));
    }

    void choosingARowSelectsOnTheStripAndClearsTheOtherList()
    {
        Open();
        vell::qt::EditController* edit = Main().GetEditController();
        vell::qt::EventListModel* events = edit->GetEventList()->GetModel();
        vell::qt::MarkerListModel* markers = edit->GetMarkerList()->GetModel();
        QObject* eventView = edit->GetEventList()->GetQmlObject();
        QObject* markerView = MarkerView();
        // The condition on cutRow ends the search at the first match. Tick 11520 is where the
        // fixture's cut starts.
        int cutRow = -1;
        for (int row = 0; row < events->rowCount() && cutRow < 0; ++row)
            if (events->ItemAt(row).code == 'B' && events->ItemAt(row).startTick == 11520)
                cutRow = row;
        QVERIFY(cutRow >= 0);

        // Makes a marker current first, so that choosing an event has something to clear and the
        // -1 below means something.
        edit->GetMarkerList()->SetCurrentIndex(0);
        // Setting the view's index is what a choice by mouse or key comes down to, so the
        // selection takes the same way from the list to the strip.
        eventView->setProperty("currentIndex", cutRow);
        // Compares every region, so a second selected region fails as much as an unselected cut.
        for (const auto& region : Main().GetTimelineController()->GetRegions())
            QCOMPARE(region->IsSelected(), region->GetEvent()->EventId() == "fixture.cut");
        QCOMPARE(markerView->property("currentIndex").toInt(), -1);

        int markerRow = -1;
        for (int row = 0; row < markers->rowCount() && markerRow < 0; ++row)
            if (markers->ItemAt(row).name == "Fixture Marker")
                markerRow = row;
        QVERIFY(markerRow >= 0);
        // The same in the other direction: the marker row must clear the event list and select on
        // the strip.
        markerView->setProperty("currentIndex", markerRow);
        QCOMPARE(eventView->property("currentIndex").toInt(), -1);
        bool markerSelected = false;
        for (const auto& marker : Main().GetTimelineController()->GetSongMarkers())
            markerSelected = markerSelected || marker->IsSelected();
        QVERIFY(markerSelected);
    }

    void clickingOnTheStripMakesTheRowCurrent()
    {
        Open();
        vell::qt::EditController* edit = Main().GetEditController();
        QObject* eventView = edit->GetEventList()->GetQmlObject();
        QObject* markerView = MarkerView();
        // Nothing is current at the start, so a valid index further down can only come from the
        // click.
        QCOMPARE(eventView->property("currentIndex").toInt(), -1);
        for (const auto& region : Main().GetTimelineController()->GetRegions())
            if (region->GetEvent()->EventId() == "fixture.cut")
                region->Clicked_();
        const int row = eventView->property("currentIndex").toInt();
        QVERIFY(row >= 0);
        // Identifies the row by its start tick and not by a fixed row number, which would depend
        // on the other events in the show.
        QCOMPARE(edit->GetEventList()->GetModel()->ItemAt(row).startTick, 11520u);
        // The buttons follow the selection through the window, possibly a little later, hence the
        // retry for the first of them.
        QTRY_VERIFY(EditBarButton("editEventButton")->isEnabled());
        QVERIFY(EditBarButton("deleteEventButton")->isEnabled());

        // Markers have no region to click in the list above, so the case calls the slot that takes
        // a selected event and expects the marker row to follow.
        Main().GetTimelineController()->onEditRegionSelected(Event('E'));
        const int markerRow = markerView->property("currentIndex").toInt();
        QVERIFY(markerRow >= 0);
        QCOMPARE(edit->GetMarkerList()->GetModel()->ItemAt(markerRow).name, std::string("Fixture Marker"));
        QCOMPARE(eventView->property("currentIndex").toInt(), -1);
    }

    void ctrlASelectsTheSongsAudio()
    {
        Open();
        QVERIFY(Activate());
        QTest::keyClick(qobject_cast<QWindow*>(harness_->Window()), Qt::Key_A, Qt::ControlModifier);
        QTRY_VERIFY(Timeline()->property(vell::qt::time_line::kSelectionActive).toBool());
        // The strip's units are ticks divided by 25. Dividing by 25.0 keeps the fraction: tick
        // 1010 is 40.4 and not 40.
        QCOMPARE(Timeline()->property(vell::qt::time_line::kSelectionStart).toDouble(),
                 player_->GetSongAudioStartTick("1") / 25.0);
        QCOMPARE(Timeline()->property(vell::qt::time_line::kSelectionEnd).toDouble(),
                 player_->GetSongAudioEndTick("1") / 25.0);
    }

    void theClickNoticeFollowsTheProduct()
    {
        Open();
        Main().onClickButton(1920, 3840);
        QVERIFY(ToolWindow('L'));
        // The product has an audible click by default, so the tool opens without a notice.
        QVERIFY(MainControllerHarness::Dialogs().empty());
        harness_->Close();

        // Changed between Close() and Reopen(), so that the window is built with the new value
        // from the start.
        harness_->product.hasAudibleClick = false;
        Reopen();
        Main().onClickButton(1920, 3840);
        QVERIFY(ToolWindow('L'));
        const auto notices = MainControllerHarness::DialogsTitled(QStringLiteral("About Click in Tessaly"));
        QCOMPARE(notices.size(), size_t(1));
        QCOMPARE(notices[0]->findChild<QObject*>(QStringLiteral("message"))->property("text").toString(),
                 QStringLiteral("While there is no audible click track present in Pellmora, this feature changes the "
                                "resolution of where you can place events in the timeline to allow for more precise "
                                "editing. Be aware any edits made to the click in Pellmora will affect the click "
                                "track in Tessaly."));
        // The box has to be ticked before the OK action, which is where the choice is stored.
        notices[0]->findChild<QObject*>(QStringLiteral("neverShowCheckbox"))->setProperty("checked", true);
        QMetaObject::invokeMethod(notices[0], "runOkAction");
        // Read from the file itself, since the choice has to last beyond this run.
        QFile stored(Main().GeneralSettingsPath());
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QString settings = QString::fromUtf8(stored.readAll());
        QVERIFY2(settings.contains(QStringLiteral("[Dialogs]")) &&
                     settings.contains(QStringLiteral("ClickToolNotification=false")),
                 qPrintable(settings));
        // With the choice stored, the same button opens the tool without the notice.
        Main().onClickButton(1920, 3840);
        QVERIFY(MainControllerHarness::DialogsTitled(QStringLiteral("About Click in Tessaly")).empty());
    }

    void thePerformanceNoticeFollowsTheProduct()
    {
        Open();
        Main().performanceEssentialsClicked();
        QVERIFY(MainControllerHarness::Dialogs().empty());
        harness_->Close();

        harness_->product.showPerformanceEssentials = true;
        Reopen();
        // Two rounds show that this notice comes again on each request. The dialogs of the round
        // before are closed first, so the count of one belongs to the present round.
        for (int call = 0; call < 2; ++call) {
            for (QWindow* dialog : MainControllerHarness::Dialogs())
                dialog->close();
            // The first half calls the slot itself; this goes through the menu's signal and so
            // tests the connection too.
            emit Main().GetMenuController()->performanceEssentialsClicked();
            const auto notices = MainControllerHarness::DialogsTitled(QStringLiteral("Welcome to Tessaly"));
            QCOMPARE(notices.size(), size_t(1));
            QCOMPARE(notices[0]->property("okCheckboxString").toString(),
                     QStringLiteral("I have completed the performance essentials steps."));
            QVERIFY(notices[0]->property("acknowledgeCheckbox").toBool());
        }
    }

    // A song without bars: the Cut button reports it and opens nothing.
    void aSongWithoutBarsGivesOneEditFailed()
    {
        // A song that ends where it starts has no bars and beats.
        Open({{"1", 0, 0, 0, {}, -1}});
        // The failure is reported in place of the tool, so the user never gets a window without
        // any bar to choose.
        Main().onCutButton(1920, 1920);
        const auto failures = MainControllerHarness::DialogsTitled(QStringLiteral("Edit Failed"));
        QCOMPARE(failures.size(), size_t(1));
        QCOMPARE(failures[0]->findChild<QObject*>(QStringLiteral("message"))->property("text").toString(),
                 QStringLiteral("No bars and beats in song 1"));
        QVERIFY(!Main().GetOpenTool('B'));
    }

    void aToolsSongChangeRefusalGivesOneEditFailed()
    {
        Open();
        emit Main().GetEditController()->EditButtonSignal(Event('@'));
        QWindow* vamp = ToolWindow('@');
        QVERIFY(vamp);
        // The tool was opened for a vamp of song 1 and stays open while the player moves to song
        // 2. The load may finish later, so the case waits before it confirms.
        player_->LoadSong("2");
        QTRY_COMPARE(QString::fromStdString(player_->GetCurrentSongNumber()), QStringLiteral("2"));
        vamp->setProperty(tool::kValue, QStringLiteral("3"));
        QMetaObject::invokeMethod(vamp, "confirm");
        // One refusal gives exactly one dialog, not one each from the tool and the edit
        // controller.
        QCOMPARE(MainControllerHarness::DialogsTitled(QStringLiteral("Edit Failed")).size(), size_t(1));
        DeliverDeletes();
        // After the refusal the tool is gone as well, since its event belongs to a song that is no
        // longer loaded.
        QVERIFY(!Main().GetOpenTool('@'));
    }

    // A song from 200 to 9600 with the dragged cut (and, where it is moved onto it, another
    // at 4000 to 4480). The strip reports both edges in whole base units of 25 ticks, each
    // rounded down on its own; a move keeps the cut's own length.
    void aDragStaysWithinTheSong_data()
    {
        // The columns are the cut's range, the edges the strip reports, which edges are dragged
        // (neither means a move), the range expected in the log, and the failure text, empty when
        // the drag succeeds.
        QTest::addColumn<uint>("cutStart");
        QTest::addColumn<uint>("cutEnd");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("adjustLeft");
        QTest::addColumn<bool>("adjustRight");
        QTest::addColumn<uint>("expectedStart");
        QTest::addColumn<uint>("expectedEnd");
        QTest::addColumn<QString>("failure");
        // The reported edges 4240 and 4700 are only 460 apart. The cut's own length of 480 counts,
        // so the end is 4240 + 480 = 4720.
        QTest::newRow("moved by one bar") << 400u << 880u << 4240 << 4700 << false << false << 4240u << 4720u
                                          << QString();
        // The start is held at the song's 200 and the length kept: 200 + 480 = 680.
        QTest::newRow("moved before the start") << 400u << 880u << 50 << 530 << false << false << 200u << 680u
                                                << QString();
        // 9400 + 480 = 9880 lies past the song's end at 9600, so the cut is moved back to start at
        // 9600 - 480 = 9120.
        QTest::newRow("moved past the end") << 400u << 880u << 9400 << 9875 << false << false << 9120u << 9600u
                                            << QString();
        // Only the right edge is dragged: it stops at 9600 and the start stays at 400.
        QTest::newRow("right edge past the end") << 400u << 880u << 400 << 12000 << false << true << 400u << 9600u
                                                 << QString();
        QTest::newRow("left edge before the start") << 400u << 880u << 0 << 880 << true << false << 200u << 880u
                                                    << QString();
        // Tells an edge drag from a move. Kept at its length of 8500, the cut would end at 200 +
        // 8500 = 8700; with only the left edge moving, the end stays at 9500.
        QTest::newRow("long cut's left edge before the start")
            << 1000u << 9500u << 0 << 9500 << true << false << 200u << 9500u << QString();
        // The target from 4100 to 4580 overlaps the other cut from 4000 to 4480, so the drag is
        // refused and the old range stays.
        QTest::newRow("onto another cut")
            << 400u << 880u << 4100 << 4580 << false << false << 400u << 880u
            << QStringLiteral("The edit could not be completed because: Another cut already covers part of this range.");
    }
    void aDragStaysWithinTheSong()
    {
        QFETCH(uint, cutStart);
        QFETCH(uint, cutEnd);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(bool, adjustLeft);
        QFETCH(bool, adjustRight);
        QFETCH(uint, expectedStart);
        QFETCH(uint, expectedEnd);
        QFETCH(QString, failure);
        Open({{"1", 200, 9600, 9600, {}, 0}});
        Main().GetEditController()->onVellMakeEvent(CL::Cut(cutStart, cutEnd, "dragged"));
        // Made only for the row that expects a refusal. In "moved by one bar" the target from 4240
        // to 4720 would overlap it too.
        if (!failure.isEmpty())
            Main().GetEditController()->onVellMakeEvent(CL::Cut(4000, 4480, "other"));
        // Looked up after the last edit, because an edit builds the strip's regions anew and an
        // earlier pointer could be out of date.
        const cmn::VellEvent* dragged = nullptr;
        for (const auto& region : Main().GetTimelineController()->GetRegions())
            if (region->GetEvent()->EventId() == "dragged")
                dragged = region->GetEvent();
        QVERIFY(dragged);
        // Emitted as the strip does at the end of a drag. From here on the event is found again by
        // its id, since the edit may have replaced the object.
        emit Main().GetTimelineController()->EditDraggedSignal(dragged, start, end, adjustLeft, adjustRight);

        const auto failures = MainControllerHarness::DialogsTitled(QStringLiteral("Edit Failed"));
        QCOMPARE(failures.size(), size_t(failure.isEmpty() ? 0 : 1));
        // Without this flag the loop would pass without a single comparison if the cut had
        // vanished from the log.
        bool found = false;
        for (const auto& event : player_->GetChangeLogPanelEvents("1")) {
            if (event->EventId() != "dragged")
                continue;
            found = true;
            QCOMPARE(event->start(), expectedStart);
            QCOMPARE(event->end(), expectedEnd);
        }
        QVERIFY(found);
        // The count was checked above and a mismatch would have ended the case, so the first entry
        // exists here.
        if (!failure.isEmpty())
            QCOMPARE(failures[0]->findChild<QObject*>(QStringLiteral("message"))->property("text").toString(), failure);
        // The strip is built anew from the log: the region stands where the event does.
        for (const auto& region : Main().GetTimelineController()->GetRegions())
            if (region->GetEvent()->EventId() == "dragged")
                QCOMPARE(region->GetEvent()->start(), expectedStart);
    }
};

QTEST_MAIN(MainWindowEditingSlotsTest)
#include "MainWindowEditingSlotsTest.moc"
