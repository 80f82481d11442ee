/*
 * Ties the edit panel's lists and edit bar to the edit model, the player and the change log's
 * editor. Adding or deleting an event follows a fixed order: pause the strip's sync, clear the
 * timeline's items, change the log, then call ReloadChangeLog, which has the player load it and
 * refreshes what the edited codes touch. Pointers to events last only until such a reload, so the
 * selection is cleared first. Selections enter the model through the callback dispatcher, and a
 * further notification brings them back to the marker list and the buttons.
 */
#include "controllers/editing/EditController.h"

#include "musical_ui/ShowManager.h"
#include "qt_base/ConnectBySignature.h"
#include "controllers/editing/EditModel.h"
#include "controllers/editing/EditPanelQml.h"
#include "controllers/lists/EventListController.h"
#include "controllers/lists/MarkerListController.h"
#include "controllers/lists/SongListController.h"
#include "controllers/timeline/TimelineController.h"
#include "controllers/editing/TimelineEditController.h"

#include "player_core/Interface.h"
#include "vell_core/CallbackDispatcher.h"
#include "vell_core/EditNameByVellEventCode.h"
#include "vell_core/Editor.h"
#include "vell_core/EditorError.h"
#include "vell_core/EditorHistoryNoActionError.h"
#include "vell_core/Marker.h"
#include "vell_core/MarkerListSelection.h"

#include <QQuickItem>
#include <QString>
#include <QVariant>

#include <algorithm>

namespace vell::qt {

namespace panel = edit_panel;

namespace {

constexpr char kEditFailed[] = "Edit Failed";
constexpr char kCouldNotBeMade[] = "The edit could not be made on this song. ";

// Every code that has an edit name: a reload with them reads everything again.
std::vector<int> AllEditableCodes()
{
    std::vector<int> codes;
    for (const auto& [code, name] : codes::editNameByVellEventCode)
        codes.push_back(code);
    return codes;
}

// The row a panel publishes, when it lies inside a list of that size.
bool IsRowOf(const void* data, size_t size, int32_t& row)
{
    // data is read without a test, so a publisher must pass the address of an int32_t. For a list
    // of 3, rows 0 to 2 pass, while -1 and 3 do not; row is written either way.
    row = *static_cast<const int32_t*>(data);
    return row >= 0 && static_cast<size_t>(row) < size;
}

} // namespace

EditController::EditController(QQmlApplicationEngine* engine, std::shared_ptr<ShowManager> showManager,
                               std::shared_ptr<EditModel> editModel, std::shared_ptr<Interface> player,
                               QQuickItem* editPanel, TimelineController& timeline, bool enableOsc)
    : QmlController(editPanel, engine), showManager_(std::move(showManager)), player_(std::move(player)),
      editModel_(std::move(editModel)), timeline_(timeline), enableOsc_(enableOsc)
{
    // A queued connection copies its arguments by their registered types, found by name, so the
    // types are registered before the connections below are made.
    qRegisterMetaType<UInt8>("UInt8");
    qRegisterMetaType<UInt32>("UInt32");
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<cmn::VellEvent>("cmn::VellEvent");
    qRegisterMetaType<cmn::VellEvent*>("cmn::VellEvent*");
    qRegisterMetaType<CL::OscProperties>("CL::OscProperties");
    qRegisterMetaType<CL::SfxProperties>("CL::SfxProperties");

    qRegisterMetaType<EventInfoItem>("EventInfoItem");
    qRegisterMetaType<MarkerInfoItem>("MarkerInfoItem");

    // Null when there is no panel or the property holds no item; the parts are made all the same,
    // and the marker list can get its view later in OnMarkerListMade_.
    const auto panelItem = [this](const char* name) {
        return qmlObject_ ? qmlObject_->property(name).value<QQuickItem*>() : nullptr;
    };
    markerList_ = std::make_unique<MarkerListController>(panelItem(panel::kMarkerListControl), editModel_.get());
    eventList_ = std::make_unique<EventListController>(panelItem(panel::kEventListControl), editModel_.get());
    auto* songListView = panelItem(panel::kSongListControl);
    songList_ = std::make_unique<SongListController>(songListView, player_.get());
    connect(songList_.get(), &SongListController::AttaccaStateChanged, this, &EditController::AttaccaStateChanged);
    connect(songList_.get(), &QmlController::error, this, &QmlController::error);

    editBar_ = std::make_unique<TimelineEditController>(editModel_.get(), panelItem(panel::kEditBarControl), engine);
    connect(editBar_.get(), &TimelineEditController::DeleteRequested, this, &EditController::DeleteRequested);
    connect(editBar_.get(), &TimelineEditController::UndoRequested, this, &EditController::UndoRequested);
    connect(editBar_.get(), &TimelineEditController::RedoRequested, this, &EditController::RedoRequested);
    connect(editBar_.get(), &TimelineEditController::UndoRedoStateUpdated, this,
            &EditController::UpdateUndoRedoState);
    connect(editBar_.get(), &TimelineEditController::EditButtonSignal, this, &EditController::EditButtonSignal);
    connect(eventList_.get(), &EventListController::EditSelectedItem, this, &EditController::onVellEditSelectedEvent);
    connect(eventList_.get(), &EventListController::CurrentItemChangedSignal, this,
            &EditController::EventItemChangedSignal);
    connect(markerList_.get(), &MarkerListController::CurrentItemChangedSignal, this,
            &EditController::MarkerItemChangedSignal);
    if (qmlObject_) {
        ConnectBySignature(qmlObject_, panel::kMarkerSelected, this, "OnMarkerSelected_(int)");
        ConnectBySignature(qmlObject_, panel::kEditSelectedMarkerItem, this, "onVellEditSelectedEvent()");
        ConnectBySignature(qmlObject_, panel::kEditSelectedEventItem, this, "onVellEditSelectedEvent()");
        ConnectBySignature(qmlObject_, panel::kMarkerListControlChanged, this, "OnMarkerListMade_()");
    }
    // Comes last because the callbacks use the lists and the edit bar made above.
    Subscribe_();
}

EditController::~EditController()
{
    // The callbacks capture this and use the parts below, so they are removed before the first
    // part goes.
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
    editBar_.reset();
    eventList_.reset();
    markerList_.reset();
}

void EditController::OnMarkerListMade_()
{
    markerList_->AttachView(qmlObject_->property(panel::kMarkerListControl).value<QQuickItem*>());
}

void EditController::Subscribe_()
{
    auto& dispatcher = notify::callbackDispatcher;
    dispatcher.AddCallback(this, notify::names::vellEventWidgetSelected, [this](void* data) {
        {
            std::lock_guard<std::recursive_mutex> guard(mutex_);
            editModel_->SetSelectedVellEvent(static_cast<cmn::VellEvent*>(data));
        }
        // Sent after the guard's block has ended, so the receivers do not run under the lock taken
        // here.
        notify::callbackDispatcher.Notify(notify::names::editControllerShowEditor, nullptr);
    });
    dispatcher.AddCallback(this, notify::names::EVT_CHANGE_LOG_PANEL_SELECTED, [this](void* data) {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        int32_t row = -1;
        // The entries are smart pointers and the selection is a bare one, so selecting an event
        // does not keep it alive.
        if (IsRowOf(data, editModel_->changeLogPanelEvents.size(), row))
            editModel_->SetSelectedVellEvent(editModel_->changeLogPanelEvents[row].get());
    });
    dispatcher.AddCallback(this, notify::names::EVT_MARKER_PANEL_SELECTED, [this](void* data) {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        int32_t row = -1;
        if (IsRowOf(data, editModel_->markers.size(), row))
            editModel_->SetSelectedVellEvent(editModel_->markers[row]);
    });
    // A selection rebuilds nothing, but what it sets off may: the strip stays put.
    dispatcher.AddCallback(this, notify::names::editModelUpdatedSelectedVellEvent, [this](void*) {
        timeline_.PauseViewStartSync(250);
        OnUpdatedSelectedVellEvent_();
    });
}

void EditController::OnSongLoaded(const std::string& songNumber)
{
    {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        // The order counts: the old selection points into the song being left, and the number and
        // the log must be the new song's before the lists are refreshed.
        editModel_->ClearSelection();
        editModel_->currentSongNumber = songNumber;
        showManager_->SelectSongLogForEditing(songNumber);
        editModel_->RefreshBarsBeats();
        markerList_->Refresh();
        eventList_->Refresh();
        songList_->SelectSong(songNumber);
    }
    RefreshEditState_();
    UpdateLogVersionText();
}

// Brings model, lists and timeline up to date after the log changed. The codes say which kinds of
// event changed; an empty list takes them from the editor, and without an editor or an action in
// its history all editable codes are used. With logLoaded false the log is also marked as needing
// save and upload, as after a finished edit; EditFailed_ passes true, which leaves those marks
// alone.
void EditController::ReloadChangeLog(std::vector<int> codes, bool logLoaded)
{
    editModel_->ClearSelection();
    if (codes.empty()) {
        CL::Editor* editor = Editor_();
        try {
            codes = editor ? editor->GetEditedCodes() : AllEditableCodes();
        } catch (const CL::EditorHistoryNoActionError&) {
            codes = AllEditableCodes();
        }
    }
    if (logLoaded)
        player_->LoadNewChangeLog();
    else
        LoadEditedChangeLog();

    // {'L'} refreshes the bars and the event list and leaves the marker rows; {'E'} refreshes the
    // marker list alone; {'E', 'L'} refreshes all three.
    const bool bars = std::find(codes.begin(), codes.end(), 'L') != codes.end();
    const bool events = std::any_of(codes.begin(), codes.end(), [](int code) { return code != 'E'; });
    const bool markers = std::find(codes.begin(), codes.end(), 'E') != codes.end();
    {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        if (bars)
            editModel_->RefreshBarsBeats();
        if (events)
            eventList_->Refresh();
        // The old markers belong to the replaced log; the rows are copies and stay right.
        if (markers)
            markerList_->Refresh();
        else
            editModel_->GetMarkers();
        // Runs after the model's refresh, so the timeline does not reload against the old bars and
        // markers.
        timeline_.ReloadItems();
    }
    RefreshEditState_();
}

void EditController::LoadEditedChangeLog()
{
    // The flags are raised only once the player has loaded the log: if loading throws, they stay
    // as they were.
    player_->LoadNewChangeLog();
    editModel_->SetChangeLogNeedsSave(true);
    editModel_->SetChangeLogNeedsUpload(true);
}

void EditController::SetChangeLogModified()
{
    editBar_->SetChangeLogModified();
}

void EditController::OnChangeLogSaved()
{
    editBar_->OnChangeLogSaved();
    UpdateLogVersionText();
}

void EditController::OnChangeLogSavedAndUploaded()
{
    editBar_->OnChangeLogSavedAndUploaded();
    UpdateLogVersionText();
}

void EditController::UpdateLogVersionText()
{
    // The panel holds a copy of the text, so a new version shows only after this call: version 12
    // reads Log v12.
    if (qmlObject_)
        qmlObject_->setProperty(panel::kLogVersionText,
                                QStringLiteral("Log v") + QString::fromStdString(showManager_->GetLogVersion()));
}

TimelineEditController* EditController::GetEditBar() const
{
    return editBar_.get();
}

MarkerListController* EditController::GetMarkerList() const
{
    return markerList_.get();
}

EventListController* EditController::GetEventList() const
{
    return eventList_.get();
}

void EditController::SetPassedMarker(uint32_t tick)
{
    markerList_->SetPassedIndex(markerList_->PassedIndexForTick(tick));
}

void EditController::ClearEventListSelection()
{
    eventList_->SetCurrentIndex(-1);
}

void EditController::ClearMarkerListSelection()
{
    markerList_->SetCurrentIndex(-1);
}

// A successful edit reloads with the codes from the editor's history. One that throws goes to
// EditFailed_, whose reload also brings back the timeline items cleared beforehand.
void EditController::onVellMakeEvent(const cmn::VellEvent& event)
{
    timeline_.PauseViewStartSync(250);
    CL::Editor* editor = Editor_();
    if (!editor)
        return;
    try {
        // The items point into the log that the edit replaces.
        timeline_.ClearItems();
        editor->AddEvent(event);
        ReloadChangeLog({}, false);
    } catch (const std::exception& e) {
        EditFailed_(e);
    }
}

void EditController::onVellMoveEvent(const cmn::VellEvent& event, UInt32 startValue, UInt32 endValue,
                                     bool adjustLeft, bool adjustRight)
{
    ChangeRange_(event, startValue, endValue, adjustLeft, adjustRight, "The edit could not be completed because: ");
}

void EditController::onVellEditEventStartEndValues(const cmn::VellEvent& event, UInt32 startValue, UInt32 endValue)
{
    ChangeRange_(event, startValue, endValue, false, false,
                 "A change to the start or end time could not be completed: ");
}

// This and the value edits below do not catch: what the editor throws reaches the caller. Without
// an editor nothing happens.
void EditController::onVellEditEventStringValues(const cmn::VellEvent& event, const std::string& value)
{
    if (CL::Editor* editor = Editor_())
        editor->EditEventStringValue(event, value);
}

void EditController::onVellEditEventIntValues(const cmn::VellEvent& event, int value)
{
    if (CL::Editor* editor = Editor_())
        editor->EditEventIntValue(event, value);
}

void EditController::onVellEditEventFloatValues(const cmn::VellEvent& event, float value)
{
    if (CL::Editor* editor = Editor_())
        editor->EditEventFloatValue(event, value);
}

void EditController::EditEventSFXPropertyValues(const cmn::VellEvent& event, const CL::SfxProperties& properties)
{
    if (CL::Editor* editor = Editor_())
        editor->EditEventSFXPropertyValues(event, properties);
}

void EditController::EditEventOscPropertyValues(const cmn::VellEvent& event, const CL::OscProperties& properties)
{
    if (CL::Editor* editor = Editor_())
        editor->EditEventOscPropertyValues(event, properties);
}

void EditController::UndoRequested()
{
    HistoryStep_(false);
}

void EditController::RedoRequested()
{
    HistoryStep_(true);
}

void EditController::DeleteRequested()
{
    timeline_.PauseViewStartSync(250);
    // The editor is only tested for here, since the model carries out the deletion. Without a
    // selection or an editor the timeline keeps its items.
    if (!editModel_->selectedVellEvent || !showManager_ || !showManager_->GetEditor())
        return;
    try {
        timeline_.ClearItems();
        editModel_->DeleteSelectedEvent();
        ReloadChangeLog({}, false);
    } catch (const std::exception& e) {
        EditFailed_(e);
    }
}

void EditController::TriggerAttaccaUpdate()
{
    songList_->RefreshAttacca();
}

void EditController::onVellEditSelectedExternally(const cmn::VellEvent& event)
{
    eventList_->SelectEvent(event);
}

void EditController::onVellMarkerSelectedExternally(const cmn::VellEvent& event)
{
    markerList_->SelectMarker(event);
}

// Seeks first and selects after, so a seek that fails is reported and leaves the selection as it
// was, with no notification sent.
void EditController::OnMarkerSelected_(int index)
{
    cmn::VellEvent* marker = nullptr;
    {
        // The lock covers only the lookup and is released before the player is called, so a slow
        // seek does not hold up others waiting for the model.
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        if (index < 0 || static_cast<size_t>(index) >= editModel_->markers.size())
            return;
        marker = editModel_->markers[index];
    }
    // isPlaying is only a placeholder here; it is asked for after the seek, so it tells the state
    // the seek left behind.
    notify::MarkerListSelection selection{marker->abs_time(), false};
    try {
        player_->Seek(selection.tick);
        selection.isPlaying = player_->GetIsPlaying();
    } catch (const std::exception& e) {
        emit error(e.what(), "Playback Error");
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        editModel_->SetSelectedVellEvent(marker);
    }
    // selection lives in this stack frame: a receiver must copy what it needs before this method
    // returns.
    notify::callbackDispatcher.Notify(notify::names::editControllerMarkerListSelected, &selection);
}

void EditController::onVellEditSelectedEvent()
{
    // Without a selection the signal carries null, so receivers have to test for it.
    emit EditButtonSignal(editModel_->selectedVellEvent);
}

void EditController::OnUpdatedSelectedVellEvent_()
{
    const cmn::VellEvent* selected = editModel_->selectedVellEvent;
    // Only a selected marker moves the marker list's row; another event leaves it alone. Markers
    // are matched by address, so the third one gives row 2 and one not in the list gives -1.
    if (selected && selected->code() == CL::Marker::kCode) {
        const auto& markers = editModel_->markers;
        const auto found = std::find(markers.begin(), markers.end(), selected);
        markerList_->SetCurrentIndex(found == markers.end() ? -1 : static_cast<int>(found - markers.begin()));
    }
    editBar_->UpdateEditDeleteButtons();
}

// Only an EditorError counts as a refusal and is shown, with the caller's sentence before the
// editor's reason; other exceptions pass through. No reload is started here.
void EditController::ChangeRange_(const cmn::VellEvent& event, uint32_t start, uint32_t end, bool adjustLeft,
                                  bool adjustRight, const char* refusal)
{
    CL::Editor* editor = Editor_();
    if (!editor)
        return;
    try {
        editor->EditEventStartEndValues(event, start, end, adjustLeft, adjustRight);
    } catch (const CL::EditorError& e) {
        emit error(refusal + std::string(e.what()), kEditFailed);
    }
}

CL::Editor* EditController::Editor_()
{
    // The editor is fetched anew for each use rather than kept, and may be null, which callers
    // have to test.
    return showManager_ ? showManager_->PauseAndGetEditor() : nullptr;
}

void EditController::HistoryStep_(bool redo)
{
    timeline_.PauseViewStartSync(100);
    CL::Editor* editor = Editor_();
    if (!editor || !(redo ? editor->CanRedo() : editor->CanUndo()))
        return;
    try {
        // The step itself tells which codes it touched, so only those parts are refreshed; an
        // empty list would make ReloadChangeLog ask the editor.
        const std::vector<int> codes = CL::GetAffectedCodes(redo ? editor->Redo() : editor->Undo());
        editModel_->ClearSelection();
        ReloadChangeLog(codes, false);
    } catch (const std::exception& e) {
        EditFailed_(e);
    }
}

void EditController::EditFailed_(const std::exception& e)
{
    emit error(kCouldNotBeMade + std::string(e.what()), kEditFailed);
    // The failed edit may have left the timeline empty, so the log is read again, without marking
    // it as changed. This runs inside an exception handler, so a second failure is reported here
    // rather than leaving the slot.
    try {
        ReloadChangeLog({}, true);
    } catch (const std::exception& reload) {
        emit error(reload.what(), kEditFailed);
    }
}

// The edit bar's buttons, and through its report the menu's Undo, Redo, Save Edits and
// Share Edits.
void EditController::RefreshEditState_()
{
    editBar_->UpdateButtonStates();
}

} // namespace vell::qt
