/*
 * Keeps the editing state in step with the show manager. Reads go to the manager or its player,
 * and the panel events, markers and bars they return are cached in the model. A new selection is
 * checked against the cached panel events and markers, so these have to be read before anything in
 * them can be selected. A change of the selection or of a flag is stored first and published
 * after, so a callback that reads the model finds the new value.
 */
#include "controllers/editing/EditModel.h"

#include "controllers/bars/BarsBeatsEventSequence.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/CopyVellEvent.h"
#include "vell_core/Editor.h"
#include "vell_core/Osc.h"

#include <algorithm>

namespace vell::qt {

namespace {

void PublishSelection()
{
    notify::callbackDispatcher.Notify(notify::names::editModelUpdatedSelectedVellEvent, nullptr);
}

void PublishFlag(const char* topic, bool value)
{
    // The pointer is to this call's own parameter, so a callback that wants to keep the value has
    // to copy it.
    notify::callbackDispatcher.Notify(topic, &value);
}

} // namespace

EditModel::EditModel(std::shared_ptr<ShowManager> manager, bool osc) : showManager(std::move(manager))
{
    markerRowByTick.max_load_factor(1.0f);
    // With a load factor of 1, 16 buckets take 16 markers before the table has to grow.
    markerRowByTick.rehash(16);
    if (!showManager)
        return;
    currentSongNumber = showManager->GetCurrentSongNumber();
    // The main window makes the model before it loads the first song.
    if (!currentSongNumber.empty()) {
        showManager->SelectSongLogForEditing(currentSongNumber);
        RefreshBarsBeats();
    }
    oscEnabled = osc;
    if (CL::Editor* editor = showManager->PauseAndGetEditor())
        SetChangeLogNeedsUpload(editor->GetVersion().GetMinor() != 0);
}

void EditModel::RefreshBarsBeats()
{
    const std::shared_ptr<Interface> player = showManager->GetInterface();
    // A new sequence replaces the old one, so whoever still holds the previous shared pointer
    // keeps the earlier bars.
    barsBeats = std::make_shared<BarsBeatsEventSequence>(player->GetBarsBeats(currentSongNumber));
}

uint32_t EditModel::GetSongAudioEndTick()
{
    return showManager->GetInterface()->GetSongAudioEndTick(currentSongNumber);
}

std::vector<std::unique_ptr<cmn::VellEvent>>& EditModel::GetChangeLogPanelEvents()
{
    // The assignment destroys the previous events, and with them whatever a pointer taken from an
    // earlier call refers to.
    changeLogPanelEvents = showManager->GetChangeLogPanelEvents();
    return changeLogPanelEvents;
}

EditModel::MarkerRows EditModel::GetMarkers()
{
    MarkerRows rows = showManager->ReadMarkers();
    markers.clear();
    markerRowByTick.clear();
    for (const auto& [marker, bar] : rows) {
        // The size before the push is this marker's row. Markers at ticks 0, 960 and 960 get rows
        // 0, 1 and 2, and tick 960 ends up mapped to row 2.
        markerRowByTick[marker->abs_time()] = static_cast<uint32_t>(markers.size());
        markers.push_back(marker);
    }
    return rows;
}

std::string EditModel::BarStringAt(uint32_t tick)
{
    return showManager->GetBarString(tick);
}

bool EditModel::HasCurrentSong() const
{
    return showManager && !currentSongNumber.empty();
}

bool EditModel::IsChangeLogPanelEvent(const cmn::VellEvent* event) const
{
    if (!event || (event->code() == CL::Osc::kCode && !oscEnabled))
        return false;
    // Compares by value, so a copy of a panel event matches too.
    return std::any_of(changeLogPanelEvents.begin(), changeLogPanelEvents.end(),
                       [event](const std::unique_ptr<cmn::VellEvent>& panelEvent) { return *panelEvent == *event; });
}

void EditModel::SetSelectedVellEvent(cmn::VellEvent* event)
{
    // Selecting the same address again publishes nothing, which also stops a callback that sets
    // the selection again from looping.
    if (event == selectedVellEvent)
        return;
    // The pointer kept is the caller's, even where the match was by value, so it must stay valid
    // while selected. Null matches neither list and clears the selection.
    if (IsChangeLogPanelEvent(event) || std::find(markers.begin(), markers.end(), event) != markers.end()) {
        selectedVellEvent = event;
        PublishSelection();
        return;
    }
    ClearSelection();
}

void EditModel::ClearSelection()
{
    if (!selectedVellEvent)
        return;
    selectedVellEvent = nullptr;
    PublishSelection();
}

void EditModel::DeleteSelectedEvent()
{
    if (!selectedVellEvent || (selectedVellEvent->code() == CL::Osc::kCode && !oscEnabled))
        return;
    // The copy outlives the event the editor removes.
    const std::unique_ptr<cmn::VellEvent> copy = CL::CopyVellEvent(*selectedVellEvent);
    CL::Editor* editor = showManager ? showManager->PauseAndGetEditor() : nullptr;
    if (!editor)
        return;
    editor->DeleteEvent(*copy);
    // Not reached when the editor throws, so a refused delete leaves the event selected.
    ClearSelection();
}

void EditModel::SetChangeLogNeedsSave(bool needsSave)
{
    // Published even when the value is the same as before.
    changeLogNeedsSave = needsSave;
    PublishFlag(notify::names::editModelChangeLogNeedsSave, needsSave);
}

void EditModel::SetChangeLogNeedsUpload(bool needsUpload)
{
    changeLogNeedsUpload = needsUpload;
    PublishFlag(notify::names::editModelChangeLogNeedsUpload, needsUpload);
}

} // namespace vell::qt
