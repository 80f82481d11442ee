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
