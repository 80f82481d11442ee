#pragma once

#include <cstddef>

namespace notify {

// The kinds of event that the players report to the user interface through
// notify::guiDispatcher. An observer registers each kind it wants with the
// EventObserver operation of the same name.
enum class GuiEventKind {
    PlaybackStarted,
    PlaybackStopped,
    PlaybackPaused,
    PlaybackFading,
    StatusFlowControl,
    Key,
    Tempo,
    Meter,
    TempoScale,
    BarBeat,
    SongTitle,
    Transposition,
    PageNum,
    Marker,
    Playhead,
    SongLoaded,
    LearnedMIDICommand,
    MIDICommandCanceled,
    StatusVolume,
    MidiNotification,
    VampOn,
    VampOff,
    NoNextSong,
    Caesura,
    ClickResolution,
    StatusTargetTempo,
    StatusActualTempo,
    StatusTempoDifference,
    ProgramChange,
    UnrecoverablePlaybackError,
};
inline constexpr std::size_t kGuiEventKindCount = static_cast<std::size_t>(GuiEventKind::UnrecoverablePlaybackError) + 1;

// Receives one event on the sender's thread: the id the observer chose for the kind,
// the event's number and text (valid only during the call) and the observer's context.
using EventCallbackFunc = void (*)(int id, int value, const char* text, void* context);

} // namespace notify
