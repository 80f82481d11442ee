// The edit bar and the timeline strip under the edit controller, over this product's
// player interface on a copy of the demo show: the bar's buttons follow the selection, the
// history and the save state, and every edit rebuilds the strip where it stands.
#include "DemoShowCopy.h"
#include "QuickItems.h"
#include "RecorderDestination.h"
#include "TimelineFixture.h"

#include "controllers/editing/EditController.h"
#include "controllers/editing/EditPanelQml.h"
#include "controllers/lists/MarkerListController.h"
#include "controllers/lists/MarkerListModel.h"
#include "controllers/editing/TimeLineEditorBarQml.h"
#include "controllers/timeline/TimeLineMarkerController.h"
#include "controllers/timeline/TimeRegionController.h"
#include "controllers/editing/TimelineEditController.h"
#include "vell_tessaly/Tessaly2Interface.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/Cut.h"
#include "vell_core/Editor.h"
#include "vell_core/Vamp.h"

#include <QQmlComponent>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

using vell::qt::EditController;
using vell::qt::TimelineEditController;
namespace bar = vell::qt::time_line_editor_bar;

namespace {

// The order undo, redo, save, share is that of the arguments of
// EditController::UpdateUndoRedoState, so one list can be compared both with the bar and with an
// entry of a signal spy.
QList<QVariant> State(bool canUndo, bool canRedo, bool canSave, bool canShare)
{
    return {canUndo, canRedo, canSave, canShare};
}

} // namespace

// Each case runs on its own show copy, strip, panel and edit controller, built in init() and taken
// down in cleanup(). Cases change the history through the edit controller or the bar and read the
// outcome from the bar's buttons, the strip's properties and the shared edit model.
class TimelineEditBarTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoShowCopy> show_;
    // Made once with the test object, so the cases share this folder while the show copy is new
    // for each.
    QTemporaryDir settings_;
    std::unique_ptr<TimelineFixture> strip_;
    // Also lives for the whole run; init() puts the new panel of each case into it.
    QQuickWindow panelWindow_;
    std::unique_ptr<QQuickItem> panel_;
    std::unique_ptr<EditController> controller_;

    // The bar is reached through a property of the panel. It is null if that property holds no
    // item, and the helpers below use it without a check.
    QQuickItem* EditBar() const
    {
        return panel_->property(vell::qt::edit_panel::kEditBarControl).value<QQuickItem*>();
    }
    // Looks the button up again at each call, so no pointer outlives the panel of a case.
    QQuickItem* Button(const char* name) const { return EditBar()->property(name).value<QQuickItem*>(); }
    bool Enabled(const char* name) const { return Button(name)->isEnabled(); }
    // Undo, Redo, Save and Share, as enabled on the bar.
    QList<QVariant> Buttons() const
    {
        return State(Enabled(bar::kUndoButtonControl), Enabled(bar::kRedoButtonControl), Enabled(bar::kSaveControl),
                     Enabled(bar::kShareControl));
    }
    size_t Regions() const { return strip_->Controller().GetRegions().size(); }
    // The subscribers get the address of the parameter, which is valid only until Notify returns.
    void Publish(const char* topic, int32_t row) { notify::callbackDispatcher.Notify(topic, &row); }

private slots:
    void initTestCase() { UseRecorderDestination(); }
    void init()
    {
        // The copy has to exist before the player below is opened on its folder.
        show_ = std::make_unique<DemoShowCopy>();
        strip_ = std::make_unique<TimelineFixture>();
        strip_->Open(std::make_shared<vell::Tessaly2Interface>(show_->Folder().toStdString(),
                                                               settings_.path().toStdString(), nullptr));
        strip_->LoadSong("1");
        QQmlComponent component(&strip_->Engine(),
                                QUrl(QStringLiteral("qrc:/qt/qml/com/marrowlane/musical_ui/qml/EditPanel.qml")));
        // The created item does not depend on the local component; panel_ owns it from here on. A
        // load error gives null, and the check below then ends init() with the reason.
        panel_.reset(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY2(panel_, qPrintable(component.errorString()));
        // As the main window binds it for this product.
        panel_->setProperty("oscEnable", false);
        panelWindow_.resize(1366, 300);
        // This sets the visual parent only. The item is still owned by panel_, which deletes it in
        // cleanup().
        panel_->setParentItem(panelWindow_.contentItem());
        panel_->setSize(QSizeF(1366, 300));
        panelWindow_.show();
        // The clicks sent later are aimed at positions in this window, so it has to be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&panelWindow_));
        // Gets the panel as a raw pointer and works on the strip's timeline controller, so it must
        // be destroyed before both.
        controller_ = std::make_unique<EditController>(&strip_->Engine(), strip_->Manager(), strip_->SharedModel(),
                                                       strip_->SharedPlayer(), panel_.get(), strip_->Controller(),
                                                       false);
        // The strip loaded its song before this controller existed, so the controller is told of
        // it by hand.
        controller_->OnSongLoaded("1");
    }
    void cleanup()
    {
        // The reverse of init(): the controller points at the panel and the strip, the panel was
        // made by the strip's engine, and the player in the strip was opened on the show's folder.
        controller_.reset();
        panel_.reset();
        strip_.reset();
        show_.reset();
    }

    void atStartOnlyTheToolsAreEnabled()
    {
        // Of the ten tools, indexes 0 to 8 are enabled from the start. Index 9, the OSC tool, is
        // off, and its tooltip gives the reason.
        for (size_t i = 0; i < 10; ++i) {
            auto* tool = EditBar()->findChild<QQuickItem*>(QLatin1String(bar::kObjectNames[i]));
            QVERIFY2(tool, bar::kObjectNames[i]);
            QCOMPARE(tool->isEnabled(), i != 9);
        }
        QObject* oscTip = EditBar()->findChild<QQuickItem*>(QLatin1String(bar::kObjectNames[9]))->property("toolTip")
                              .value<QObject*>();
        QCOMPARE(oscTip->property("text").toString(),
                 QStringLiteral("Send an OSC command.<br><i>Unavailable in Tessaly.</i>"));
        for (const char* button : {bar::kEditButtonControl, bar::kDeleteButtonControl, bar::kUndoButtonControl,
                                   bar::kRedoButtonControl, bar::kSaveControl, bar::kShareControl})
            QVERIFY2(!Enabled(button), button);
    }

    void theButtonsFollowTheHistory()
    {
        QSignalSpy relayed(controller_.get(), &EditController::UpdateUndoRedoState);
        controller_->onVellMakeEvent(CL::Cut(9600, 11520));
        // One edit in a fresh history: there is something to undo and nothing to redo, and the
        // change can be saved and shared.
        QCOMPARE(Buttons(), State(true, false, true, true));
        // The menu receives the same four flags.
        QCOMPARE(relayed.last(), State(true, false, true, true));
        controller_->UndoRequested();
        // Undoing the only edit swaps the first two flags. Save and Share stay on, although the
        // edit itself is gone.
        QCOMPARE(Buttons(), State(false, true, true, true));
        QCOMPARE(relayed.last(), State(false, true, true, true));
    }

    void saveAndShareFollowTheirResults()
    {
        controller_->onVellMakeEvent(CL::Cut(9600, 11520));
        // The string form is needed because EditBar() returns a plain QQuickItem pointer, whose
        // class offers no saveButton member to name.
        QSignalSpy saved(EditBar(), SIGNAL(saveButton()));
        QQuickItem* save = Button(bar::kSaveControl);
        QTest::mouseClick(&panelWindow_, Qt::LeftButton, {}, save->mapToScene(save->boundingRect().center()).toPoint());
        QCOMPARE(saved.size(), 1);
        // The click itself turns the button off, before any result of the save has been reported.
        QVERIFY(!Enabled(bar::kSaveControl));
        // A save without an upload clears the model's need to save but leaves Share enabled; the
        // upload reported further down turns Share off too.
        controller_->OnChangeLogSaved();
        QVERIFY(!Enabled(bar::kSaveControl));
        QVERIFY(Enabled(bar::kShareControl));
        QVERIFY(!strip_->Model().changeLogNeedsSave);
        controller_->OnChangeLogSavedAndUploaded();
        QVERIFY(!Enabled(bar::kSaveControl));
        QVERIFY(!Enabled(bar::kShareControl));
        // Save can be switched on again directly, without a new edit.
        controller_->GetEditBar()->SetSaveEnabled(true);
        QVERIFY(Enabled(bar::kSaveControl));
    }

    void editAndDeleteFollowTheSelection()
    {
        // Selecting row 0 in the change log panel arrives as a notification, and the edit
        // controller turns it into the model's selected event.
        Publish(notify::names::EVT_CHANGE_LOG_PANEL_SELECTED, 0);
        QVERIFY(strip_->Model().selectedVellEvent);
        QVERIFY(Enabled(bar::kEditButtonControl));
        QVERIFY(Enabled(bar::kDeleteButtonControl));
        QSignalSpy edit(controller_.get(), &EditController::EditButtonSignal);
        // Emits the bar's signal directly instead of clicking, so the check covers the relay and
        // not the mouse handling.
        QVERIFY(QMetaObject::invokeMethod(EditBar(), "editButton"));
        QCOMPARE(edit.size(), 1);
        // Compares addresses: the signal carries the selected event itself, not a copy of it.
        QCOMPARE(edit[0][0].value<cmn::VellEvent*>(), strip_->Model().selectedVellEvent);

        // The selection is cleared on the model alone; the buttons have to follow without a call
        // to the controller.
        strip_->Model().ClearSelection();
        QVERIFY(!Enabled(bar::kEditButtonControl));
        QVERIFY(!Enabled(bar::kDeleteButtonControl));
    }

    void withoutAnEditorTheButtonsStay()
    {
        // The null stands where the fixture passes the show manager. With it UpdateButtonStates
        // has no states to report, so the signal must stay silent.
        vell::qt::EditModel model(nullptr, false);
        TimelineEditController editBar(&model, EditBar(), &strip_->Engine());
        QSignalSpy states(&editBar, &TimelineEditController::UndoRedoStateUpdated);
        editBar.UpdateButtonStates();
        QVERIFY(states.isEmpty());
    }

    void anEditRebuildsTheStripWhereItStands()
    {
        vell::qt::TimelineController& timeline = strip_->Controller();
        // Scrolls away from the start, so that a rebuild which reset the view would show in the
        // checks for 400 below.
        emit timeline.SetViewStart_(400);
        const size_t before = Regions();
        controller_->onVellMakeEvent(CL::Cut(9600, 11520));
        QCOMPARE(Regions(), before + 1);
        bool found = false;
        // The count alone would not tell which region was added, so the cut is looked up by its
        // code and start tick.
        for (const auto& region : timeline.GetRegions())
            found = found || (region->GetEvent()->code() == 'B' && region->GetEvent()->abs_time() == 9600);
        QVERIFY(found);
        QCOMPARE(strip_->Property(vell::qt::time_line::kViewStart).toInt(), 400);

        // An undo rebuilds the strip as well and must keep the view start in the same way.
        controller_->UndoRequested();
        QCOMPARE(Regions(), before);
        QCOMPARE(strip_->Property(vell::qt::time_line::kViewStart).toInt(), 400);

        // A refused add: the cleared strip is built again as it was.
        QSignalSpy errors(controller_.get(), &vell::qt::QmlController::error);
        controller_->onVellMakeEvent(CL::Cut(9600, 11520));
        // Starts at 10560, inside the cut just added, which runs to 11520. Of the two adds one is
        // refused, so there is one error and one region more than before.
        controller_->onVellMakeEvent(CL::Cut(10560, 12480));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(Regions(), before + 1);
    }

    // A marker row clicked while stopped seeks there and brings the playhead along; while
    // playing, the playhead is left to the player.
    void aClickedMarkerRowSeeksAndMovesThePlayhead()
    {
        auto* markerView = panel_->property(vell::qt::edit_panel::kMarkerListControl).value<QQuickItem*>();
        // The rows appear some time after the panel is created, so the row is polled for.
        QTRY_VERIFY(FindItem(markerView, "markerRow0"));
        QSignalSpy selected(panel_.get(), SIGNAL(markerSelected(int)));
        // The window shows the panel of this case once it has drawn a frame: its layout is
        // done then.
        QSignalSpy frames(&panelWindow_, &QQuickWindow::frameSwapped);
        // Requests a frame; an unchanged window might not draw one, and the wait below would then
        // run out.
        panelWindow_.update();
        QTRY_VERIFY(!frames.isEmpty());
        Click(FindItem(markerView, "markerRow0"));
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected[0][0].toInt(), 0);
        const uint32_t tick = controller_->GetMarkerList()->GetModel()->ItemAt(0).tick;
        // With a marker at tick 0 the next check would also pass for a player that had never left
        // the start.
        QVERIFY(tick > 0);
        QCOMPARE(strip_->SharedPlayer()->GetTickIndex(), tick);
        auto* playhead = strip_->Property(vell::qt::time_line::kPlayheadItem).value<QObject*>();
        // One base unit is 25 ticks and the division drops the fraction: tick 1920 would give 1912
        // / 25 = 76. The tick is unsigned, so the formula needs one of at least 8.
        QCOMPARE(playhead->property("basePos").toInt(), static_cast<int>((tick - 8) / 25));

        // While playing, the player seeks and its feed moves the playhead: the pick does not.
        strip_->Player().Play();
        // Playing may begin after Play() has returned, so the state is polled.
        QTRY_VERIFY(strip_->Player().GetIsPlaying());
        // A known value put in by hand: if the pick moved the playhead, it would no longer be 0 at
        // the end.
        playhead->setProperty("basePos", 0);
        Click(FindItem(markerView, "markerRow0"));
        QCOMPARE(selected.size(), 2);
        QCOMPARE(selected[1][0].toInt(), 0);
        QVERIFY(strip_->Player().GetIsPlaying());
        // At least the tick, not equal to it, because the player runs on between the seek and this
        // reading.
        QVERIFY(strip_->Player().GetTickIndex() >= tick);
        QCOMPARE(playhead->property("basePos").toInt(), 0);
        strip_->Player().Stop();
    }

    // A row chosen in a list selects its item on the strip.
    void aChosenRowSelectsItsItemOnTheStrip()
    {
        vell::qt::TimelineController& timeline = strip_->Controller();
        // Kept as a local so that the strip's regions can be compared with it by value after the
        // edit.
        const CL::Vamp vamp(5760, 7680, 0, "fixture.vamp");
        controller_->onVellMakeEvent(vamp);
        // The edit holds the strip where it stands for a while; on a loaded machine that
        // while can end later than any fixed wait, so wait until the strip follows again.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     // Sends the scroll again at each poll, since one sent while
                                     // the strip is held has no effect.
                                     emit timeline.SetViewStart_(400);
                                     return strip_->Property(vell::qt::time_line::kViewStart).toInt() == 400;
                                 }()),
                                 10000);
        timeline.SelectEventItem(vell::qt::MakeEventInfoItem(vamp));
        int selected = 0;
        for (const auto& region : timeline.GetRegions()) {
            selected += region->IsSelected();
            // The region's event and the local vamp are different objects. The cast picks the
            // comparison of the common base class, and each region must be selected exactly when
            // its event equals the vamp.
            QCOMPARE(region->IsSelected(), *region->GetEvent() == static_cast<const cmn::VellEvent&>(vamp));
        }
        // The comparison in the loop would also hold if no region matched and none was selected,
        // so the count must be one.
        QCOMPARE(selected, 1);
        // The strip scrolled from 400 to the start of the vamp: 5760 / 25 = 230.4, cut to 230.
        QCOMPARE(strip_->Property(vell::qt::time_line::kViewStart).toInt(), 230);

        QVERIFY(!timeline.GetSongMarkers().empty());
        const cmn::VellEvent& marker = *timeline.GetSongMarkers().front()->GetEvent();
        emit timeline.SetViewStart_(400);
        // The middle field can be any text here: the checks below expect a match by value and tick
        // alone.
        timeline.SelectMarkerItem({marker.value(), "any", marker.abs_time()});
        for (const auto& item : timeline.GetSongMarkers())
            QCOMPARE(item->IsSelected(), item->GetEvent()->value() == marker.value() &&
                                             item->GetEvent()->abs_time() == marker.abs_time());
        QVERIFY(timeline.GetSongMarkers().front()->IsSelected());
        // Unlike the choice of an event above, the choice of a marker leaves the view where it
        // was.
        QCOMPARE(strip_->Property(vell::qt::time_line::kViewStart).toInt(), 400);
        // One tick off matches no marker, and the marker selected before is deselected.
        timeline.SelectMarkerItem({marker.value(), "", marker.abs_time() + 1});
        QVERIFY(!timeline.GetSongMarkers().front()->IsSelected());
    }
};

// Supplies main() with an application object. The generated moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TimelineEditBarTest)
#include "TimelineEditBarTest.moc"
