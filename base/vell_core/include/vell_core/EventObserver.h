#pragma once

#include "vell_core/GuiEvent.h"

namespace notify {

// A subscription of the user interface to the events of notify::guiDispatcher: set
// the callback, then register each wanted kind with the operation of its name and
// the id the callback is to receive (`observer.Playhead(13)`). The destructor ends
// the subscription and returns only once deliveries to this observer that run on
// other threads have returned.
class EventObserver {
public:
    EventObserver() = default;
    EventObserver(const EventObserver&) = delete;
    EventObserver& operator=(const EventObserver&) = delete;
    ~EventObserver();

    void SetCallbackFunc(EventCallbackFunc callback, void* context);

    void PlaybackStarted(int id);
    void PlaybackStopped(int id);
    void PlaybackPaused(int id);
    void PlaybackFading(int id);
    void StatusFlowControl(int id);
    void Key(int id);
    void Tempo(int id);
    void Meter(int id);
    void TempoScale(int id);
    void BarBeat(int id);
    void SongTitle(int id);
    void Transposition(int id);
    void PageNum(int id);
    void Marker(int id);
    void Playhead(int id);
    void SongLoaded(int id);
    void LearnedMIDICommand(int id);
    void MIDICommandCanceled(int id);
    void StatusVolume(int id);
    void MidiNotification(int id);
    void VampOn(int id);
    void VampOff(int id);
    void NoNextSong(int id);
    void Caesura(int id);
    void ClickResolution(int id);
    void StatusTargetTempo(int id);
    void StatusActualTempo(int id);
    void StatusTempoDifference(int id);
    void ProgramChange(int id);
    void UnrecoverablePlaybackError(int id);

private:
    void Register_(GuiEventKind kind, int id);
};

} // namespace notify
