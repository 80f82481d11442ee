// The edit model and the edit controller over the placeholder edit panel, with the
// product's player interface on a copy of the demo show.
#include "DemoShowCopy.h"
#include "RecorderDestination.h"

#include "musical_ui/ShowManager.h"
#include "controllers/bars/BarsBeatsEventSequence.h"
#include "controllers/editing/EditController.h"
#include "controllers/editing/EditModel.h"
#include "controllers/editing/EditPanelQml.h"
#include "controllers/lists/EventListController.h"
#include "controllers/lists/EventListModel.h"
#include "controllers/lists/MarkerListController.h"
#include "controllers/lists/MarkerListModel.h"
#include "controllers/editing/TimeLineEditorBarQml.h"
#include "controllers/timeline/TimeRegionController.h"
#include "controllers/lists/SongListQml.h"
#include "controllers/timeline/TimelineController.h"
#include "vell_tessaly/Tessaly2Interface.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/Cut.h"
#include "vell_core/Editor.h"
#include "vell_core/Marker.h"
#include "vell_core/MarkerListSelection.h"
#include "vell_core/Osc.h"
#include "vell_core/Vamp.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using vell::qt::EditController;
using vell::qt::EditModel;

namespace {

// What the editing topics publish, as text, in order.
class TopicRecorder {
public:
    // Every callback is registered with this object as its target, which lets the destructor
    // remove them all in one call. The topics share one vector, so a case can check the order
    // between topics as well as their content.
    TopicRecorder()
    {
        auto& dispatcher = notify::callbackDispatcher;
        dispatcher.AddCallback(this, notify::names::editModelUpdatedSelectedVellEvent,
                               [this](void*) { texts.push_back("selection"); });
        // The topic's data is an untyped pointer; the cast has to match what the publisher passes,
        // here a bool. A true value is recorded as "save true".
        dispatcher.AddCallback(this, notify::names::editModelChangeLogNeedsSave, [this](void* data) {
            texts.push_back(std::string("save ") + (*static_cast<bool*>(data) ? "true" : "false"));
        });
        dispatcher.AddCallback(this, notify::names::editModelChangeLogNeedsUpload, [this](void* data) {
            texts.push_back(std::string("upload ") + (*static_cast<bool*>(data) ? "true" : "false"));
        });
        // Keeps the tick and the playing flag: a marker at tick 3840 chosen while the player is
        // stopped becomes "marker 3840".
        dispatcher.AddCallback(this, notify::names::editControllerMarkerListSelected, [this](void* data) {
            const auto* selection = static_cast<notify::MarkerListSelection*>(data);
            texts.push_back("marker " + std::to_string(selection->tick) + (selection->isPlaying ? " playing" : ""));
        });
    }
    // The dispatcher is global and the lambdas hold this object's address, so they must be gone
    // before the recorder is.
    ~TopicRecorder() { notify::callbackDispatcher.RemoveCallbacksForTarget(this); }

    std::vector<std::string> texts;
};

int32_t Row(int row)
{
    return row;
}

} // namespace

// Each case gets a fresh show copy, panels and recorder from init, then calls OpenPlayer and, if
// it needs the controller, OpenEditing. The order matters: changes to the log file come before
// OpenPlayer, and OpenEditing uses the player, the manager, both panels and the recorder. A case
// about the model alone builds its own EditModel instead.
class EditControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoShowCopy> show_;
    QTemporaryDir settings_;
    // Shared by all cases, like the settings folder; the other members are rebuilt for each case.
    QQmlApplicationEngine engine_;
    std::shared_ptr<Interface> player_;
    std::shared_ptr<vell::ShowManager> manager_;
    std::shared_ptr<EditModel> model_;
    std::unique_ptr<QQuickItem> panel_;
    std::unique_ptr<QQuickItem> timelinePanel_;
    std::unique_ptr<vell::qt::TimelineController> timeline_;
    std::unique_ptr<EditController> controller_;
    std::unique_ptr<TopicRecorder> topics_;
    std::unique_ptr<QSignalSpy> errors_;
    std::unique_ptr<QSignalSpy> states_;

    // The player over the copy, with song "1" loaded.
    void OpenPlayer()
    {
        player_ = std::make_shared<vell::Tessaly2Interface>(show_->Folder().toStdString(),
                                                            settings_.path().toStdString(), nullptr);
        player_->LoadSong("1");
        manager_ = std::make_shared<vell::ShowManager>(player_, &engine_);
    }
    // The model and the controller as the main window makes them.
    void OpenEditing(bool oscEnabled = false)
    {
        model_ = std::make_shared<EditModel>(manager_, oscEnabled);
        // The controller is handed a reference to this object, so it has to be made first and
        // destroyed after the controller.
        timeline_ = std::make_unique<vell::qt::TimelineController>(
            timelinePanel_->property("timelineControl").value<QObject*>(), &engine_, player_, manager_, model_, false,
            oscEnabled);
        controller_ = std::make_unique<EditController>(&engine_, manager_, model_, player_, panel_.get(), *timeline_,
                                                       oscEnabled);
        // The spy is in place before the song is announced and is not cleared below, so an error
        // raised during the load also counts in the cases that check for errors.
        errors_ = std::make_unique<QSignalSpy>(controller_.get(), &vell::qt::QmlController::error);
        states_ = std::make_unique<QSignalSpy>(controller_.get(), &EditController::UpdateUndoRedoState);
        // The announced song is fixed, whatever the player has loaded. A case that edits another
        // song has to call OnSongLoaded again afterwards.
        controller_->OnSongLoaded("1");
        // What opening and loading published is dropped, so the cases see only the results of
        // their own actions.
        topics_->texts.clear();
        states_->clear();
    }
    CL::Editor& Editor() { return *manager_->GetEditor(); }

    // Renders the events as text, so that lists taken before and after an edit compare by content
    // and not by the addresses of event objects that a reload may replace.
    std::vector<std::string> PanelEvents()
    {
        std::vector<std::string> rows;
        for (const auto& event : player_->GetChangeLogPanelEvents()) {
            std::ostringstream line;
            event->WriteString(line);
            rows.push_back(line.str());
        }
        return rows;
    }
    // Without a signal since the last clear this is an empty list, which equals no State(...), so
    // a comparison fails instead of reading past the end.
    QList<QVariant> LastState() const { return states_->isEmpty() ? QList<QVariant>() : states_->last(); }
    static QList<QVariant> State(bool canUndo, bool canRedo, bool canSave, bool canShare)
    {
        return {canUndo, canRedo, canSave, canShare};
    }
    // Joins the two arguments of the latest error signal, the message and the title, as in "... /
    // Edit Failed". Earlier errors are not shown, which is why the cases also check the count.
    QString LastError() const
    {
        return errors_->isEmpty() ? QString()
                                  : QString::fromStdString(errors_->last()[0].value<std::string>() + " / " +
                                                           errors_->last()[1].value<std::string>());
    }
    // Sends a row as a list does. The value lives in this stack frame and is valid only during
    // Notify; the cases check the effect straight afterwards, without running an event loop.
    void Publish(const char* topic, int row)
    {
        int32_t value = Row(row);
        notify::callbackDispatcher.Notify(topic, &value);
    }

private slots:
    void initTestCase()
    {
        UseRecorderDestination();
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    void init()
    {
        show_ = std::make_unique<DemoShowCopy>();
        QQmlComponent component(&engine_,
                                QUrl(QStringLiteral("qrc:/qt/qml/com/marrowlane/musical_ui/qml/EditPanel.qml")));
        // create() returns null when the QML does not load; the check below then prints the
        // component's own error text.
        panel_.reset(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY2(panel_, qPrintable(component.errorString()));
        QQmlComponent timeline(&engine_,
                               QUrl(QStringLiteral("qrc:/qt/qml/com/marrowlane/musical_ui/qml/TimeLineEditPanel.qml")));
        timelinePanel_.reset(qobject_cast<QQuickItem*>(timeline.create()));
        QVERIFY2(timelinePanel_, qPrintable(timeline.errorString()));
        // Has to exist before a case opens anything, because making an EditModel already publishes
        // a topic and OpenEditing clears the recorded texts.
        topics_ = std::make_unique<TopicRecorder>();
    }
    // Takes things down from user to used: the controller before the timeline, model and panels it
    // was given, and the player before the show folder, which is deleted along with show_.
    void cleanup()
    {
        controller_.reset();
        timeline_.reset();
        model_.reset();
        // Null when a case never opened the player, or stopped before the manager was made.
        if (manager_)
            manager_->Shutdown();
        manager_.reset();
        player_.reset();
        panel_.reset();
        timelinePanel_.reset();
        topics_.reset();
        errors_.reset();
        states_.reset();
        show_.reset();
    }

    // The controller reaches the panel by strings, so a renamed QML property or signal would show
    // up only at run time. This check reports the missing name itself. Signal signatures are
    // normalised first because indexOfSignal expects that form.
    void thePanelHasEveryNameTheControllerUses()
    {
        for (const char* name : vell::qt::edit_panel::kProperties)
            QVERIFY2(panel_->property(name).isValid(), name);
        for (const char* name : vell::qt::edit_panel::kSignals)
            QVERIFY2(panel_->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(name).constData()) >= 0,
                     name);
    }

    void needsUploadFollowsTheMinorVersionAtStart_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("needsUpload");
        // The minor number decides: 3.0 has minor 0 and needs no upload, while 3.2 has been saved
        // since and does.
        QTest::newRow("shared") << "3.0" << false;
        QTest::newRow("saved since") << "3.2" << true;
    }
    void needsUploadFollowsTheMinorVersionAtStart()
    {
        QFETCH(QString, version);
        QFETCH(bool, needsUpload);
        // Writes the demo log's content under a new name with the same version inside it, for
        // example "Demo Show-3.2.logdata". The 1.0 log stays beside it, so the second row also
        // depends on the player opening the newer file.
        show_->EditChangeLog([&](QJsonObject& log) { log[QStringLiteral("version")] = version; },
                             "Demo Show-" + version + ".logdata");
        OpenPlayer();
        // Made without a controller, so the recorder holds just what construction publishes: one
        // upload text and no save text.
        const EditModel model(manager_, false);
        QCOMPARE(model.changeLogNeedsUpload, needsUpload);
        QCOMPARE(model.changeLogNeedsSave, false);
        QCOMPARE(model.currentSongNumber, std::string("1"));
        QVERIFY(model.barsBeats);
        QCOMPARE(topics_->texts, std::vector<std::string>{std::string("upload ") + (needsUpload ? "true" : "false")});
    }

    void theSelectionTakesPanelEventsAndMarkersOnly()
    {
        OpenPlayer();
        EditModel model(manager_, false);
        // The selection is checked against the model's own two lists, so both are filled before
        // anything is selected.
        model.GetChangeLogPanelEvents();
        model.GetMarkers();
        topics_->texts.clear();

        cmn::VellEvent* vamp = model.changeLogPanelEvents.front().get();
        QCOMPARE(vamp->code(), CL::Vamp::kCode);
        model.SetSelectedVellEvent(vamp);
        // Selecting the same event again is no change, so the two calls publish once.
        model.SetSelectedVellEvent(vamp);
        QCOMPARE(topics_->texts, std::vector<std::string>{"selection"});
        // An equal copy counts as a panel event; a marker only by its address.
        CL::Vamp copy(*vamp);
        model.SetSelectedVellEvent(&copy);
        // The model keeps the pointer it was given, not the list's own entry. Whoever selects a
        // copy has to keep it alive for as long as it is selected.
        QCOMPARE(model.selectedVellEvent, static_cast<cmn::VellEvent*>(&copy));
        model.SetSelectedVellEvent(model.markers.front());
        QCOMPARE(model.selectedVellEvent, model.markers.front());

        topics_->texts.clear();
        // Lies at 7680 to 9600, where the song has no vamp. The first try replaces the selected
        // marker with null and publishes; the second goes from null to null and stays silent,
        // which leaves one text.
        CL::Vamp foreign(7680, 9600, 1);
        model.SetSelectedVellEvent(&foreign);
        QVERIFY(!model.selectedVellEvent);
        model.SetSelectedVellEvent(&foreign);
        QCOMPARE(topics_->texts, std::vector<std::string>{"selection"});

        // With OSC off the OSC event is neither selected nor deleted.
        cmn::VellEvent* osc = nullptr;
        for (const auto& event : model.changeLogPanelEvents)
            if (event->code() == CL::Osc::kCode)
                osc = event.get();
        QVERIFY(osc);
        model.SetSelectedVellEvent(osc);
        QVERIFY(!model.selectedVellEvent);
        // Written straight to the field, past the check in SetSelectedVellEvent, to reach the
        // separate guard inside DeleteSelectedEvent. The event stays both selected and in the
        // song's log.
        model.selectedVellEvent = osc;
        model.DeleteSelectedEvent();
        QCOMPARE(model.selectedVellEvent, osc);
        QCOMPARE(player_->GetSongLog()->GetOscs().size(), size_t(1));

        // Nothing selected: nothing deleted, nothing published.
        model.selectedVellEvent = nullptr;
        topics_->texts.clear();
        model.DeleteSelectedEvent();
        QVERIFY(topics_->texts.empty());
        // An empty undo history shows that none of the deletes above reached the editor.
        QVERIFY(!Editor().CanUndo());
    }

    void withoutAShowManagerNothingIsDeleted()
    {
        // OSC is switched on and the event is a vamp, so the OSC guard plays no part and the null
        // manager alone stops the delete. The selection is set directly because the model has no
        // lists to find it in.
        EditModel model(nullptr, true);
        CL::Vamp vamp(0, 3840, 2);
        model.selectedVellEvent = &vamp;
        model.DeleteSelectedEvent();
        QCOMPARE(model.selectedVellEvent, static_cast<cmn::VellEvent*>(&vamp));
    }

    void anAddReachesThePlayerAndMarksTheLogUntilUndone()
    {
        OpenPlayer();
        OpenEditing();
        const std::vector<std::string> before = PanelEvents();
        // At 1920 ticks a bar, 9600 to 11520 is exactly the sixth bar (9600 / 1920 = 5 full bars
        // before it), clear of the song's own vamp at 0 to 3840 and its click from 23040.
        controller_->onVellMakeEvent(CL::Cut(9600, 11520));
        QVERIFY(errors_->isEmpty());
        QCOMPARE(PanelEvents().size(), before.size() + 1);
        QCOMPARE(topics_->texts, (std::vector<std::string>{"save true", "upload true"}));
        QCOMPARE(LastState(), State(true, false, true, true));

        controller_->UndoRequested();
        QCOMPARE(PanelEvents(), before);
        // Undo takes the event out again and swaps the undo and redo flags, but the save and share
        // flags stay on: the log does not count as unchanged after an undo.
        QCOMPARE(LastState(), State(false, true, true, true));
        controller_->RedoRequested();
        QCOMPARE(PanelEvents().size(), before.size() + 1);
        QCOMPARE(LastState(), State(true, false, true, true));

        // With nothing to undo or redo nothing happens.
        controller_->RedoRequested();
        // Clearing here leaves two undos to count. The first takes back the cut and emits a state;
        // the second finds nothing to undo and emits none, so the total is 1.
        states_->clear();
        controller_->UndoRequested();
        controller_->UndoRequested();
        QCOMPARE(states_->size(), 1);
        QVERIFY(errors_->isEmpty());
    }

    void aRefusedAddIsOneErrorAndMarksNothing()
    {
        OpenPlayer();
        player_->LoadSong("10");
        OpenEditing();
        // OpenEditing has announced song "1", so the controller must be told about the song the
        // player really has loaded.
        controller_->OnSongLoaded("10");
        controller_->onVellMakeEvent(CL::Cut(12000, 13000));
        QCOMPARE(errors_->size(), 1);
        QCOMPARE(LastError(), QStringLiteral("The edit could not be made on this song. Another cut already covers "
                                             "part of this range. / Edit Failed"));
        QCOMPARE(model_->changeLogNeedsSave, false);
        // A refused edit leaves no undo step and nothing to save or share. The comparison also
        // needs at least one state signal, as LastState is otherwise empty.
        QCOMPARE(LastState(), State(false, false, false, false));
    }

    void refusedDeletesAndMovesBecomeErrors()
    {
        OpenPlayer();
        OpenEditing();
        Publish(notify::names::EVT_CHANGE_LOG_PANEL_SELECTED, 0);
        QVERIFY(model_->selectedVellEvent);
        // The vamp goes behind the model's back; the selection still holds its copy.
        Editor().DeleteEvent(CL::Vamp(0, 3840, 2));
        controller_->DeleteRequested();
        QCOMPARE(errors_->size(), 1);
        QCOMPARE(LastError(), QStringLiteral("The edit could not be made on this song. The event could not be "
                                             "found in the change log. / Edit Failed"));
        // The selection is dropped even though the delete failed, so a second request would not
        // repeat the error for the same lost event.
        QVERIFY(!model_->selectedVellEvent);

        // The song is 38400 ticks long, so a start at 40000 falls past its end.
        controller_->onVellMoveEvent(CL::Osc(3840, CL::OscProperties("/cue/1/go", "lx")), 40000, 0);
        QCOMPARE(LastError(), QStringLiteral("The edit could not be completed because: The event would lie outside "
                                             "the song. / Edit Failed"));
        // The click's two ends are passed in swapped order, 30720 before 23040, so the start would
        // come after the end.
        controller_->onVellEditEventStartEndValues(CL::Click(23040, 30720, 4), 30720, 23040);
        QCOMPARE(LastError(), QStringLiteral("A change to the start or end time could not be completed: The event "
                                             "would start after it ends. / Edit Failed"));
        // The spy has been counting since OpenEditing, so three means exactly one error for each
        // refused request.
        QCOMPARE(errors_->size(), 3);
    }

    void aReloadReadsAgainWhatTheCodesTouch()
    {
        OpenPlayer();
        OpenEditing();
        // Each row gives the event codes passed to the reload, a step to run before it, and
        // whether the model must then hold a new bars and beats sequence. Click changes replace
        // it; marker and cut changes keep the old one. The last row passes no codes and relies on
        // the editor's own latest edit, a click.
        const struct {
            const char* what;
            std::vector<int> codes;
            std::function<void()> before;
            bool barsReplaced;
        } rows[] = {
            {"on a new editor everything", {}, [] {}, true},
            {"markers", {'E'}, [] {}, false},
            {"clicks", {'L'}, [] {}, true},
            {"cuts", {'B'}, [] {}, false},
            {"after a click edit", {}, [this] { Editor().EditEventIntValue(CL::Click(23040, 30720, 4), 8); }, true},
        };
        for (const auto& row : rows) {
            // Holding the old sequence keeps its memory in use, so a new one cannot land at the
            // same address and the pointer comparison below stays reliable.
            const std::shared_ptr<vell::qt::BarsBeatsEventSequence> bars = model_->barsBeats;
            row.before();
            // The second argument is true for the first row alone: the middle rows have codes, and
            // by the last row the click edit has made CanUndo true. It is worked out after
            // row.before(), which that last row depends on.
            controller_->ReloadChangeLog(row.codes, row.codes.empty() && !Editor().CanUndo());
            QVERIFY2((model_->barsBeats != bars) == row.barsReplaced, row.what);
        }

        // The markers are the replaced log's no longer, whatever the codes.
        Editor().AddEvent(CL::Cut(9600, 11520));
        controller_->ReloadChangeLog({'B'}, false);
        // Compares pointers: the model must hold the very markers of the player's current log,
        // since entries kept from the replaced log would no longer belong to it.
        QCOMPARE(model_->markers, player_->GetMarkers(""));
        topics_->texts.clear();
        // Called by name, and the surrounding check fails if the name or argument type no longer
        // matches. The selection has to be published before the marker's tick.
        QVERIFY(QMetaObject::invokeMethod(controller_.get(), "OnMarkerSelected_", Q_ARG(int, 0)));
        QCOMPARE(player_->GetTickIndex(), model_->markers[0]->abs_time());
        QCOMPARE(model_->selectedVellEvent, model_->markers[0]);
        QCOMPARE(topics_->texts, (std::vector<std::string>{"selection", "marker 3840"}));

        topics_->texts.clear();
        // The rows just outside both ends, -1 and the list's size, must neither select nor
        // publish.
        QVERIFY(QMetaObject::invokeMethod(controller_.get(), "OnMarkerSelected_", Q_ARG(int, -1)));
        QVERIFY(QMetaObject::invokeMethod(controller_.get(), "OnMarkerSelected_",
                                          Q_ARG(int, static_cast<int>(model_->markers.size()))));
        QVERIFY(topics_->texts.empty());
    }

    void panelRowsOutsideTheListsSelectNothing()
    {
        OpenPlayer();
        OpenEditing();
        const int events = static_cast<int>(model_->changeLogPanelEvents.size());
        const int markers = static_cast<int>(model_->markers.size());
        // Valid rows run from 0 to size - 1, so -1 and size are the nearest wrong values on each
        // side. Both lists are tried before any selection is made, so that a null selection proves
        // all four were ignored.
        Publish(notify::names::EVT_CHANGE_LOG_PANEL_SELECTED, -1);
        Publish(notify::names::EVT_CHANGE_LOG_PANEL_SELECTED, events);
        Publish(notify::names::EVT_MARKER_PANEL_SELECTED, -1);
        Publish(notify::names::EVT_MARKER_PANEL_SELECTED, markers);
        QVERIFY(!model_->selectedVellEvent);
        QVERIFY(topics_->texts.empty());
        Publish(notify::names::EVT_MARKER_PANEL_SELECTED, markers - 1);
        QCOMPARE(model_->selectedVellEvent, model_->markers.back());
        Publish(notify::names::EVT_CHANGE_LOG_PANEL_SELECTED, events - 1);
        QCOMPARE(model_->selectedVellEvent, model_->changeLogPanelEvents.back().get());

        QSignalSpy edit(controller_.get(), &EditController::EditButtonSignal);
        // The signal carries the selected event's own pointer, so the receiver gets the model's
        // entry and not a copy.
        QVERIFY(QMetaObject::invokeMethod(controller_.get(), "onVellEditSelectedEvent"));
        QCOMPARE(edit.size(), 1);
        QCOMPARE(edit[0][0].value<cmn::VellEvent*>(), model_->changeLogPanelEvents.back().get());
    }

    void aLoadedSongBecomesTheEditedOne()
    {
        OpenPlayer();
        OpenEditing();
        // The player loads first and the controller is told afterwards; OnSongLoaded then brings
        // the model, the editor and the panel to the same song.
        player_->LoadSong("2");
        controller_->OnSongLoaded("2");
        QCOMPARE(model_->currentSongNumber, std::string("2"));
        QCOMPARE(Editor().GetSelectedSongNumber(), std::string("2"));
        QCOMPARE(panel_->property(vell::qt::edit_panel::kLogVersionText).toString(), QStringLiteral("Log v1.0"));
        QQuickItem* songList = panel_->property(vell::qt::edit_panel::kSongListControl).value<QQuickItem*>();
        // The songs are "1", "2" and "10", so song "2" is row 1.
        QCOMPARE(songList->property(vell::qt::song_list_view::kCurrentIndex).toInt(), 1);
        QCOMPARE(LastState(), State(false, false, false, false));

        // The song list's attacca change goes out through the controller.
        QSignalSpy attacca(controller_.get(), &EditController::AttaccaStateChanged);
        // Raises the QML signal itself, as the song list would, and checks that the controller
        // passes it on with the song number as a std::string.
        QVERIFY(QMetaObject::invokeMethod(songList, "attaccaStateChanged", Q_ARG(QString, QStringLiteral("2"))));
        QCOMPARE(attacca.size(), 1);
        QCOMPARE(attacca[0][0].value<std::string>(), std::string("2"));
    }

    void aLoadedSongFillsBothListsInThePlayersOrder()
    {
        // Has to come before OpenPlayer, which reads the log from the folder; a later edit of the
        // file would not be in the lists.
        show_->EditChangeLog(&DemoShowCopy::AddEditingEvents);
        OpenPlayer();
        OpenEditing();
        const auto& events = player_->GetChangeLogPanelEvents();
        vell::qt::EventListModel* eventRows = controller_->GetEventList()->GetModel();
        QCOMPARE(eventRows->rowCount(), static_cast<int>(events.size()));
        for (size_t row = 0; row < events.size(); ++row)
            QCOMPARE(eventRows->ItemAt(static_cast<int>(row)), vell::qt::MakeEventInfoItem(*events[row]));

        const std::vector<cmn::VellEvent*> markers = player_->GetMarkers("");
        vell::qt::MarkerListModel* markerRows = controller_->GetMarkerList()->GetModel();
        QCOMPARE(markerRows->rowCount(), static_cast<int>(markers.size()));
        // Shows that the marker added to the file arrived, so the row-by-row comparison below
        // covers more than the demo's own markers.
        QVERIFY(markerRows->IndexOf({"Fixture Marker", "", 9600}) >= 0);
        for (size_t row = 0; row < markers.size(); ++row) {
            const vell::qt::MarkerInfoItem item = markerRows->ItemAt(static_cast<int>(row));
            QCOMPARE(item.tick, markers[row]->abs_time());
            QCOMPARE(item.name, markers[row]->value());
            // The location is not part of the marker event; it comes from the player's bar string
            // for that tick.
            QCOMPARE(item.location, player_->GetBarString(item.tick));
        }
    }

    void anEditRebuildsOnlyTheListItTouches()
    {
        show_->EditChangeLog(&DemoShowCopy::AddEditingEvents);
        OpenPlayer();
        OpenEditing();
        vell::qt::EventListModel* eventRows = controller_->GetEventList()->GetModel();
        vell::qt::MarkerListModel* markerRows = controller_->GetMarkerList()->GetModel();
        // Each rebuild of a list resets its model, so counting resets shows which of the two lists
        // an edit touched.
        QSignalSpy eventResets(eventRows, &QAbstractItemModel::modelReset);
        QSignalSpy markerResets(markerRows, &QAbstractItemModel::modelReset);
        const int rows = eventRows->rowCount();

        const CL::Vamp vamp(24000, 24960, 0, "added.vamp");
        controller_->onVellMakeEvent(vamp);
        QCOMPARE(errors_->size(), 0);
        QCOMPARE(eventRows->rowCount(), rows + 1);
        const int added = eventRows->IndexOf(vell::qt::MakeEventInfoItem(vamp));
        QVERIFY(added >= 0);
        // A repeat count of 0 is displayed as the infinity sign.
        QCOMPARE(eventRows->data(eventRows->index(added), vell::qt::EventListModel::CountRole).toString(),
                 QStringLiteral("\u221E"));
        // Looks for the vamp among the timeline's regions by value, because the event a region
        // holds is a different object from the local one.
        const auto onStrip = [this, &vamp] {
            const auto& regions = timeline_->GetRegions();
            return std::any_of(regions.begin(), regions.end(),
                               [&vamp](const auto& region) { return *region->GetEvent() == vamp; });
        };
        QVERIFY(onStrip());
        controller_->UndoRequested();
        QCOMPARE(eventRows->rowCount(), rows);
        QCOMPARE(eventRows->IndexOf(vell::qt::MakeEventInfoItem(vamp)), -1);
        QVERIFY(!onStrip());
        // One reset for the add and one for the undo; the marker list has not been rebuilt at all.
        QCOMPARE(eventResets.size(), 2);
        QCOMPARE(markerResets.size(), 0);

        const int markers = markerRows->rowCount();
        controller_->onVellMakeEvent(CL::Marker(24000, "Added Marker", "added.marker"));
        QCOMPARE(markerRows->rowCount(), markers + 1);
        QCOMPARE(markerResets.size(), 1);
        // Still two: adding a marker rebuilds the marker list and leaves the event list alone.
        QCOMPARE(eventResets.size(), 2);
    }

    void aSelectionElsewhereShowsInTheLists()
    {
        show_->EditChangeLog(&DemoShowCopy::AddEditingEvents);
        OpenPlayer();
        OpenEditing();
        auto* eventView = panel_->property(vell::qt::edit_panel::kEventListControl).value<QQuickItem*>();
        auto* markerView = panel_->property(vell::qt::edit_panel::kMarkerListControl).value<QQuickItem*>();
        // Listens for the list's own report of a changed row. A selection that comes from
        // elsewhere must move the row without being reported back as if the user had chosen it.
        QSignalSpy eventItems(controller_.get(), &EditController::EventItemChangedSignal);
        auto* editBar = panel_->property(vell::qt::edit_panel::kEditBarControl).value<QQuickItem*>();
        const auto enabled = [editBar](const char* name) {
            return editBar->property(name).value<QQuickItem*>()->isEnabled();
        };

        // Equal to the cut that AddEditingEvents put into the song, but a separate object, so the
        // row and the model's selection are found by value.
        const CL::Cut cut(11520, 13440, "fixture.cut");
        controller_->onVellEditSelectedExternally(cut);
        const int row = controller_->GetEventList()->GetModel()->IndexOf(vell::qt::MakeEventInfoItem(cut));
        QVERIFY(row >= 0);
        QCOMPARE(eventView->property("currentIndex").toInt(), row);
        QVERIFY(model_->selectedVellEvent);
        QCOMPARE(*model_->selectedVellEvent, static_cast<const cmn::VellEvent&>(cut));
        QVERIFY(enabled(vell::qt::time_line_editor_bar::kEditButtonControl));
        QVERIFY(enabled(vell::qt::time_line_editor_bar::kDeleteButtonControl));
        QCOMPARE(eventItems.size(), 0);
        // Clearing leaves the view with no current row, which it shows as -1.
        controller_->ClearEventListSelection();
        QCOMPARE(eventView->property("currentIndex").toInt(), -1);

        // A marker selected in the model shows as the marker list's row.
        const int markerRow = controller_->GetMarkerList()->GetModel()->IndexOf({"Fixture Marker", "", 9600});
        // The model accepts a marker only by address, and this one is a temporary. The controller
        // therefore has to find the matching entry in the model's own list, which is what the
        // pointer comparison below confirms.
        controller_->onVellMarkerSelectedExternally(CL::Marker(9600, "Fixture Marker"));
        QCOMPARE(markerView->property("currentIndex").toInt(), markerRow);
        QCOMPARE(model_->selectedVellEvent, model_->markers[markerRow]);
        controller_->ClearMarkerListSelection();
        QCOMPARE(markerView->property("currentIndex").toInt(), -1);
        // A row that arrives through the topic has to show in the view as well, not only in the
        // model.
        Publish(notify::names::EVT_MARKER_PANEL_SELECTED, 0);
        QCOMPARE(markerView->property("currentIndex").toInt(), 0);
    }

    void thePanelsMarkerRowSeeksAlsoAfterACutReload()
    {
        show_->EditChangeLog(&DemoShowCopy::AddEditingEvents);
        OpenPlayer();
        OpenEditing();
        // The second pass repeats the seek after a reload for cuts alone, when the controller must
        // use the markers of the new log.
        for (const bool reloaded : {false, true}) {
            if (reloaded)
                controller_->ReloadChangeLog({'B'}, true);
            topics_->texts.clear();
            // Moves the player back to the start, so the position reached in the first pass cannot
            // satisfy the check in the second.
            player_->Seek(0);
            QVERIFY(QMetaObject::invokeMethod(panel_.get(), "markerSelected", Q_ARG(int, 0)));
            QCOMPARE(player_->GetTickIndex(), model_->markers[0]->abs_time());
            QCOMPARE(topics_->texts.back(), "marker " + std::to_string(model_->markers[0]->abs_time()));
        }
        QSignalSpy markerItems(controller_.get(), &EditController::MarkerItemChangedSignal);
        QSignalSpy edit(controller_.get(), &EditController::EditButtonSignal);
        auto* markerView = panel_->property(vell::qt::edit_panel::kMarkerListControl).value<QQuickItem*>();
        // Setting the view's current index acts like a user moving to row 1, so here the change is
        // reported, once, with that row's marker.
        markerView->setProperty("currentIndex", 1);
        QCOMPARE(markerItems.size(), 1);
        QCOMPARE(markerItems[0][0].value<vell::qt::MarkerInfoItem>().tick, model_->markers[1]->abs_time());
        QVERIFY(QMetaObject::invokeMethod(panel_.get(), "editSelectedMarkerItem"));
        QVERIFY(QMetaObject::invokeMethod(panel_.get(), "editSelectedEventItem"));
        // Edit requests from the marker list and from the event list both come out as the same
        // signal, hence two.
        QCOMPARE(edit.size(), 2);
    }

    // A list reports any row it is given, also one past its end: nothing is selected.
    void aRowPastTheListsSelectsNothing()
    {
        show_->EditChangeLog(&DemoShowCopy::AddEditingEvents);
        OpenPlayer();
        OpenEditing();
        vell::qt::MarkerListController* markers = controller_->GetMarkerList();
        vell::qt::EventListController* events = controller_->GetEventList();
        // With rows counted from 0, the row count itself is the first one past the end.
        QVERIFY(QMetaObject::invokeMethod(markers, "CurrentItemChanged_",
                                          Q_ARG(int, markers->GetModel()->rowCount())));
        QVERIFY(QMetaObject::invokeMethod(events, "CurrentItemChanged", Q_ARG(int, events->GetModel()->rowCount())));
        QVERIFY(!model_->selectedVellEvent);
        // A valid row sent the same way does select, so the null selection above comes from the
        // range check and not from a broken connection.
        QVERIFY(QMetaObject::invokeMethod(events, "CurrentItemChanged", Q_ARG(int, 0)));
        QCOMPARE(model_->selectedVellEvent, model_->changeLogPanelEvents[0].get());
    }

    void thePassedMarkerFollowsThePlayersTicks()
    {
        OpenPlayer();
        OpenEditing();
        auto* markerView = panel_->property(vell::qt::edit_panel::kMarkerListControl).value<QQuickItem*>();
        const uint32_t first = model_->markers.front()->abs_time();
        // The passed marker is the latest one at or before the player's tick. With the first
        // marker at 3840, tick 3840 gives row 0 and tick 3839 gives -1, no marker passed yet.
        controller_->SetPassedMarker(first);
        QCOMPARE(markerView->property("passedIndex").toInt(), 0);
        // The tick is unsigned, so this needs a first marker later than tick 0; otherwise the
        // subtraction would wrap to a huge tick.
        controller_->SetPassedMarker(first - 1);
        QCOMPARE(markerView->property("passedIndex").toInt(), -1);
    }
};

QTEST_MAIN(EditControllerTest)
#include "EditControllerTest.moc"
