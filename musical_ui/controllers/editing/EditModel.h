#pragma once

#include "musical_ui/ShowManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace cmn {
class VellEvent;
}

namespace vell::qt {

class BarsBeatsEventSequence;

// The editing state of the open show: the selected event, whether the change log has
// edits not saved or not shared, the song being edited with its markers, its panel
// events and its bars and beats. A plain value the editing controllers read and write
// directly; every change of the selection or of a flag is published on the callback
// dispatcher (editModelUpdatedSelectedVellEvent, editModelChangeLogNeedsSave,
// editModelChangeLogNeedsUpload), by the model's own writers or by whoever writes the
// field. Whoever replaces the panel events or the markers clears the selection first,
// as its pointer goes with them. GUI thread only.
class EditModel {
public:
    using MarkerRows = ShowManager::MarkerRows;

    // Selects the player's current song for editing and reads its bars, when a song is
    // loaded, and takes needs-upload from the change log's version (a minor number
    // other than 0: saved since the last share), publishing it once.
    EditModel(std::shared_ptr<ShowManager> showManager, bool oscEnabled);

    // Bars and beats of the current song with its click edits; a failure leaves the
    // previous ones.
    void RefreshBarsBeats();
    uint32_t GetSongAudioEndTick();
    // Read anew from the player.
    std::vector<std::unique_ptr<cmn::VellEvent>>& GetChangeLogPanelEvents();
    // The current song's markers with their bar texts, read anew; markers and
    // markerRowByTick follow them only once they are read.
    MarkerRows GetMarkers();
    std::string BarStringAt(uint32_t tick);
    // A show manager and a song being edited: the lists can be read.
    bool HasCurrentSong() const;

    // Whether the event equals one of the panel events (never an OSC event with OSC off).
    bool IsChangeLogPanelEvent(const cmn::VellEvent* event) const;
    // Takes a panel event, or one of the markers by address; anything else clears the
    // selection.
    void SetSelectedVellEvent(cmn::VellEvent* event);
    void ClearSelection();
    // Deletes a copy of the selected event through the editor (which pauses playback)
    // and clears the selection; nothing without a selection, for an OSC event with OSC
    // off, or without an editor. What the editor throws passes on.
    void DeleteSelectedEvent();
    void SetChangeLogNeedsSave(bool needsSave);
    void SetChangeLogNeedsUpload(bool needsUpload);

    std::shared_ptr<ShowManager> showManager;
    // Points into changeLogPanelEvents or markers, or null.
    cmn::VellEvent* selectedVellEvent = nullptr;
    bool changeLogNeedsSave = false;
    bool changeLogNeedsUpload = false;
    std::string currentSongNumber;
    std::vector<std::unique_ptr<cmn::VellEvent>> changeLogPanelEvents;
    // The change log's own markers, valid until the player loads the log again.
    std::vector<cmn::VellEvent*> markers;
    // Marker tick to its row; of two markers at one tick the later row.
    std::unordered_map<uint32_t, uint32_t> markerRowByTick;
    std::shared_ptr<BarsBeatsEventSequence> barsBeats;
    bool oscEnabled = true;
};

} // namespace vell::qt
