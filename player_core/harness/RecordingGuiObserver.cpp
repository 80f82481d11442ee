/*
 * Subscribes one observer to a table of GUI event kinds and collects what arrives in a vector
 * guarded by a mutex. The constructor registers a static function with this as its context; that
 * function turns the raw id, value and text into an Event, stores it and then calls the listener.
 * Take empties the store, so no event is returned twice.
 */
#include "harness/RecordingGuiObserver.h"

RecordingGuiObserver::RecordingGuiObserver(Listener listener) : listener_(std::move(listener))
{
    // The callback is set before the first registration, so an event that arrives during the loop
    // already has its receiver.
    observer_.SetCallbackFunc(&RecordingGuiObserver::Receive_, this);
    using Register = void (notify::EventObserver::*)(int);
    // The position in this table becomes the id, and Receive_ casts the id back to a kind.
    // PlaybackStarted is registered with 0 and PlaybackPaused with 2. A new kind must go in at its
    // enum position: the assertion compares the count, not the order.
    static const Register kinds[] = {
        &notify::EventObserver::PlaybackStarted,
        &notify::EventObserver::PlaybackStopped,
        &notify::EventObserver::PlaybackPaused,
        &notify::EventObserver::PlaybackFading,
        &notify::EventObserver::StatusFlowControl,
        &notify::EventObserver::Key,
        &notify::EventObserver::Tempo,
        &notify::EventObserver::Meter,
        &notify::EventObserver::TempoScale,
        &notify::EventObserver::BarBeat,
        &notify::EventObserver::SongTitle,
        &notify::EventObserver::Transposition,
        &notify::EventObserver::PageNum,
        &notify::EventObserver::Marker,
        &notify::EventObserver::Playhead,
        &notify::EventObserver::SongLoaded,
        &notify::EventObserver::LearnedMIDICommand,
        &notify::EventObserver::MIDICommandCanceled,
        &notify::EventObserver::StatusVolume,
        &notify::EventObserver::MidiNotification,
        &notify::EventObserver::VampOn,
        &notify::EventObserver::VampOff,
        &notify::EventObserver::NoNextSong,
        &notify::EventObserver::Caesura,
        &notify::EventObserver::ClickResolution,
        &notify::EventObserver::StatusTargetTempo,
        &notify::EventObserver::StatusActualTempo,
        &notify::EventObserver::StatusTempoDifference,
        &notify::EventObserver::ProgramChange,
        &notify::EventObserver::UnrecoverablePlaybackError,
    };
    static_assert(sizeof(kinds) / sizeof(kinds[0]) == notify::kGuiEventKindCount, "every kind is observed");
    // The id is the kind, in the order of notify::GuiEventKind.
    for (size_t kind = 0; kind < notify::kGuiEventKindCount; ++kind)
        (observer_.*kinds[kind])(static_cast<int>(kind));
}

std::vector<RecordingGuiObserver::Event> RecordingGuiObserver::Take()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Event> taken;
    taken.swap(events_);
    return taken;
}

void RecordingGuiObserver::Receive_(int id, int value, const char* text, void* context)
{
    auto* self = static_cast<RecordingGuiObserver*>(context);
    // A null text is stored as an empty string, since std::string must not be built from a null
    // pointer.
    const Event event{static_cast<notify::GuiEventKind>(id), value, text == nullptr ? std::string() : text};
    {
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->events_.push_back(event);
    }
    // Called after the lock is released, so a listener can call Take without deadlocking on the
    // non-recursive mutex.
    if (self->listener_)
        self->listener_(event);
}
