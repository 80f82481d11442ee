/*
 * Lets an object subscribe to GUI events by forwarding its calls to guiDispatcher, with its own
 * address as the key of its record there. Each event method pairs one GuiEventKind with the id
 * that the callback will receive for it, so a single callback can serve many kinds. Callback and
 * kinds go into the same record and may be set in either order; an event is delivered only once
 * both are present.
 */
#include "vell_core/EventObserver.h"

#include "vell_core/GuiDispatcher.h"

namespace notify {

// The dispatcher stores this raw address, so the record has to go before the object does. A
// leftover record would also be found again by a new observer at the same address, which would
// then inherit the old callback and ids.
EventObserver::~EventObserver()
{
    guiDispatcher.Unregister_(this);
}

// A second call replaces callback and context together and leaves the registered kinds alone. With
// a null callback the record stays but is skipped when events are sent. The context is handed back
// as given, so it must stay valid while events can arrive.
void EventObserver::SetCallbackFunc(EventCallbackFunc callback, void* context)
{
    guiDispatcher.SetCallback_(this, callback, context);
}

// Registering a kind again overwrites its id: after Tempo(4) and Tempo(9), a tempo event arrives
// once, with id 9.
void EventObserver::Register_(GuiEventKind kind, int id)
{
    guiDispatcher.Register_(this, kind, id);
}

void EventObserver::PlaybackStarted(int id)
{
    Register_(GuiEventKind::PlaybackStarted, id);
}

void EventObserver::PlaybackStopped(int id)
{
    Register_(GuiEventKind::PlaybackStopped, id);
}

void EventObserver::PlaybackPaused(int id)
{
    Register_(GuiEventKind::PlaybackPaused, id);
}

void EventObserver::PlaybackFading(int id)
{
    Register_(GuiEventKind::PlaybackFading, id);
}

void EventObserver::StatusFlowControl(int id)
{
    Register_(GuiEventKind::StatusFlowControl, id);
}

void EventObserver::Key(int id)
{
    Register_(GuiEventKind::Key, id);
}

void EventObserver::Tempo(int id)
{
    Register_(GuiEventKind::Tempo, id);
}

void EventObserver::Meter(int id)
{
    Register_(GuiEventKind::Meter, id);
}

void EventObserver::TempoScale(int id)
{
    Register_(GuiEventKind::TempoScale, id);
}

void EventObserver::BarBeat(int id)
{
    Register_(GuiEventKind::BarBeat, id);
}

void EventObserver::SongTitle(int id)
{
    Register_(GuiEventKind::SongTitle, id);
}

void EventObserver::Transposition(int id)
{
    Register_(GuiEventKind::Transposition, id);
}

void EventObserver::PageNum(int id)
{
    Register_(GuiEventKind::PageNum, id);
}

void EventObserver::Marker(int id)
{
    Register_(GuiEventKind::Marker, id);
}

void EventObserver::Playhead(int id)
{
    Register_(GuiEventKind::Playhead, id);
}

void EventObserver::SongLoaded(int id)
{
    Register_(GuiEventKind::SongLoaded, id);
}

void EventObserver::LearnedMIDICommand(int id)
{
    Register_(GuiEventKind::LearnedMIDICommand, id);
}

void EventObserver::MIDICommandCanceled(int id)
{
    Register_(GuiEventKind::MIDICommandCanceled, id);
}

void EventObserver::StatusVolume(int id)
{
    Register_(GuiEventKind::StatusVolume, id);
}

void EventObserver::MidiNotification(int id)
{
    Register_(GuiEventKind::MidiNotification, id);
}

void EventObserver::VampOn(int id)
{
    Register_(GuiEventKind::VampOn, id);
}

void EventObserver::VampOff(int id)
{
    Register_(GuiEventKind::VampOff, id);
}

void EventObserver::NoNextSong(int id)
{
    Register_(GuiEventKind::NoNextSong, id);
}

void EventObserver::Caesura(int id)
{
    Register_(GuiEventKind::Caesura, id);
}

void EventObserver::ClickResolution(int id)
{
    Register_(GuiEventKind::ClickResolution, id);
}

void EventObserver::StatusTargetTempo(int id)
{
    Register_(GuiEventKind::StatusTargetTempo, id);
}

void EventObserver::StatusActualTempo(int id)
{
    Register_(GuiEventKind::StatusActualTempo, id);
}

void EventObserver::StatusTempoDifference(int id)
{
    Register_(GuiEventKind::StatusTempoDifference, id);
}

void EventObserver::ProgramChange(int id)
{
    Register_(GuiEventKind::ProgramChange, id);
}

void EventObserver::UnrecoverablePlaybackError(int id)
{
    Register_(GuiEventKind::UnrecoverablePlaybackError, id);
}

} // namespace notify
