#pragma once

#include "musical_ui/UInt32.h"
#include "musical_ui/UInt8.h"
#include "controllers/lists/EventInfoItem.h"
#include "controllers/lists/MarkerInfoItem.h"
#include "qt_base/QmlController.h"

#include "vell_core/OscProperties.h"
#include "vell_core/SfxProperties.h"
#include "vell_core/VellEvent.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Interface;
class QQuickItem;

namespace CL {
class Editor;
}

namespace vell {
class ShowManager;
}

namespace vell::qt {

class EditModel;
class EventListController;
class MarkerListController;
class SongListController;
class TimelineController;
class TimelineEditController;

// The hub of editing for the edit panel of the main window: it carries each change of
// the current song's change log to the change-log editor (which pauses playback
// first), hands the edited log to the player, marks it as needing save and upload,
// reads again what the changed kinds touch and rebuilds the timeline strip without
// moving its visible range, and runs undo and redo. It owns the panel's song list,
// marker list, event list and edit bar and follows the selection published by the
// panels. A refused add, delete,
// undo or redo becomes the error "Edit Failed" and a reload that marks nothing. GUI
// thread only; a recursive mutex serialises song loads, reloads and selection changes,
// whose publications come back into it on the same thread.
class EditController : public QmlController {
    Q_OBJECT
    Q_PROPERTY(bool enableOsc READ GetEnableOsc CONSTANT)

public:
    // Wraps the panel item, never deleting it; the timeline outlives the controller.
    // What the song list's construction throws passes on.
    EditController(QQmlApplicationEngine* engine, std::shared_ptr<ShowManager> showManager,
                   std::shared_ptr<EditModel> editModel, std::shared_ptr<Interface> player, QQuickItem* editPanel,
                   TimelineController& timeline, bool enableOsc);
    ~EditController() override;

    bool GetEnableOsc() const { return enableOsc_; }

    // Clears the selection, makes the song the edited one, reads its bars, markers and
    // panel events, selects its row in the song list and refreshes the edit state.
    void OnSongLoaded(const std::string& songNumber);
    // Hands the change log to the player (only that when logLoaded: another file was
    // loaded, or a failed edit is being undone on screen; else also marking it
    // modified) and reads again what the codes touch: 'E' the markers, 'L' also the
    // bars, any other code the panel events. No codes: those of the editor's last
    // action, or every code when it made none. The markers are read again whatever the
    // codes, as the old ones belong to the replaced log; so is the timeline strip, last.
    void ReloadChangeLog(std::vector<int> codes, bool logLoaded);
    void LoadEditedChangeLog();
    // After an attacca change.
    void SetChangeLogModified();
    // After a local save, or a download of the latest log.
    void OnChangeLogSaved();
    // After a share.
    void OnChangeLogSavedAndUploaded();
    void UpdateLogVersionText();
    // The panel's edit bar, which the main window enables Save on.
    TimelineEditController* GetEditBar() const;
    MarkerListController* GetMarkerList() const;
    EventListController* GetEventList() const;
    // Marks the row of the last marker at or before the tick as passed (none: -1).
    void SetPassedMarker(uint32_t tick);
    void ClearEventListSelection();
    void ClearMarkerListSelection();

signals:
    void AttaccaStateChanged(std::string songNum, UInt8 status);
    void EditButtonSignal(cmn::VellEvent* vellEvent);
    void UpdateUndoRedoState(bool canUndo, bool canRedo, bool canSave, bool canShare);
    void EventItemChangedSignal(EventInfoItem item);
    void MarkerItemChangedSignal(MarkerInfoItem item);

public slots:
    void onVellMakeEvent(const cmn::VellEvent& event);
    // A refusal of the editor becomes "Edit Failed"; nothing is reloaded (the caller
    // reloads).
    void onVellMoveEvent(const cmn::VellEvent& event, UInt32 startValue, UInt32 endValue, bool adjustLeft = false,
                         bool adjustRight = false);
    void onVellEditEventStartEndValues(const cmn::VellEvent& event, UInt32 startValue, UInt32 endValue);
    // The value slots neither catch nor reload: the edit tools that call them do.
    void onVellEditEventStringValues(const cmn::VellEvent& event, const std::string& value);
    void onVellEditEventIntValues(const cmn::VellEvent& event, int value);
    void onVellEditEventFloatValues(const cmn::VellEvent& event, float value);
    void EditEventSFXPropertyValues(const cmn::VellEvent& event, const CL::SfxProperties& properties);
    void EditEventOscPropertyValues(const cmn::VellEvent& event, const CL::OscProperties& properties);
    void UndoRequested();
    void RedoRequested();
    void DeleteRequested();
    void TriggerAttaccaUpdate();
    // An event or marker selected elsewhere (the timeline) shows as the list's current
    // row, without the list's row signal.
    void onVellEditSelectedExternally(const cmn::VellEvent& event);
    void onVellMarkerSelectedExternally(const cmn::VellEvent& event);

private slots:
    // A marker row picked in the panel: seeks there, selects it and publishes its tick.
    void OnMarkerSelected_(int index);
    // The marker list's view, made when its tab first shows.
    void OnMarkerListMade_();
    void onVellEditSelectedEvent();
    // The selection changed: Edit and Delete follow it.
    void OnUpdatedSelectedVellEvent_();

private:
    // The editor behind the show manager, after pausing playback; null without one.
    CL::Editor* Editor_();
    // A refusal of the editor becomes "Edit Failed" with the text after refusal.
    void ChangeRange_(const cmn::VellEvent& event, uint32_t start, uint32_t end, bool adjustLeft, bool adjustRight,
                      const char* refusal);
    void HistoryStep_(bool redo);
    // Reports a refused change and shows the log as it stands, without marking it.
    void EditFailed_(const std::exception& e);
    void RefreshEditState_();
    void Subscribe_();

    std::recursive_mutex mutex_;
    std::shared_ptr<ShowManager> showManager_;
    std::shared_ptr<Interface> player_;
    std::shared_ptr<EditModel> editModel_;
    std::unique_ptr<MarkerListController> markerList_;
    std::unique_ptr<EventListController> eventList_;
    std::unique_ptr<SongListController> songList_;
    std::unique_ptr<TimelineEditController> editBar_;
    TimelineController& timeline_;
    bool enableOsc_;
};

} // namespace vell::qt
