#pragma once

// The topics of notify::callbackDispatcher; each topic's text is its own name.
// Whoever notifies a topic defines its payload; the known ones are noted.
namespace notify::names {

inline constexpr const char* internal_cut = "internal_cut";                     // uint32_t*: end tick of the cut
inline constexpr const char* stopped_at_end_of_song = "stopped_at_end_of_song"; // null
inline constexpr const char* jumpToCaesura = "jumpToCaesura";                   // null
inline constexpr const char* songLoaded = "songLoaded";                         // null
inline constexpr const char* reportTargetTempo = "reportTargetTempo";           // double*: beats per minute
inline constexpr const char* reportActualTempo = "reportActualTempo";           // double*: beats per minute
inline constexpr const char* hit_caesura = "hit_caesura";
inline constexpr const char* statusPulse = "statusPulse"; // null
inline constexpr const char* currentProgramIds = "currentProgramIds";
inline constexpr const char* midiCommandLearned = "midiCommandLearned";

// Editing: the selected event, the two flags of unsaved and unshared edits, and the
// rows picked in the editing panels.
inline constexpr const char* editModelUpdatedSelectedVellEvent = "editModelUpdatedSelectedVellEvent"; // null
inline constexpr const char* editModelChangeLogNeedsSave = "editModelChangeLogNeedsSave";             // bool*
inline constexpr const char* editModelChangeLogNeedsUpload = "editModelChangeLogNeedsUpload";         // bool*
inline constexpr const char* EVT_MARKER_PANEL_SELECTED = "EVT_MARKER_PANEL_SELECTED";                 // int32_t*: row
inline constexpr const char* EVT_CHANGE_LOG_PANEL_SELECTED = "EVT_CHANGE_LOG_PANEL_SELECTED";         // int32_t*: row
// notify::MarkerListSelection*
inline constexpr const char* editControllerMarkerListSelected = "editControllerMarkerListSelected";
inline constexpr const char* vellEventWidgetSelected = "vellEventWidgetSelected"; // cmn::VellEvent*
inline constexpr const char* editControllerShowEditor = "editControllerShowEditor"; // null

// Remote commands from learned MIDI messages; all null.
inline constexpr const char* midiCommandPlay = "midiCommandPlay";
inline constexpr const char* midiCommandPause = "midiCommandPause";
inline constexpr const char* midiCommandStop = "midiCommandStop";
inline constexpr const char* midiCommandNextSong = "midiCommandNextSong";
inline constexpr const char* midiCommandPreviousSong = "midiCommandPreviousSong";
inline constexpr const char* midiCommandNextMarker = "midiCommandNextMarker";
inline constexpr const char* midiCommandPreviousMarker = "midiCommandPreviousMarker";
inline constexpr const char* midiCommandContinue = "midiCommandContinue";

} // namespace notify::names
