/*
 * Passes GUI events from any sender to the callbacks of registered observers. Every Send method
 * reduces its arguments to an int and a text and calls Send_, which fetches one observer at a time
 * from NextDelivery_ and runs its callback on the sender's own thread. The observer records, their
 * serials and the deliveries under way share mutex_, which is not held by Send_ while a callback
 * runs. Thus a callback may itself register, set callbacks or send without blocking on that mutex.
 */
#include "vell_core/GuiDispatcher.h"

#include "vell_core/VellLogException.h"

#include <algorithm>
#include <exception>

namespace notify {

namespace {

// The exception object is built for what its constructor does and is not thrown. Being noexcept
// matters because Send_ calls this inside its catch handlers, where an escaping exception would
// end the delivery loop.
void LogFailure(const char* reason, int line) noexcept
{
    try {
        VellLogException(std::string("GUI event observer failed: ") + reason, "gui_dispatcher", line);
    } catch (...) {
        // No memory left to describe the failure; the sender must still go on.
    }
}

// The enumerator's number is its slot in a record's registered and ids, so it must stay below the
// size of both.
size_t Index(GuiEventKind kind)
{
    return static_cast<size_t>(kind);
}

} // namespace

// An event without a number sends 0 and one without a text sends "", so callbacks do not get a
// null text from these methods.
void GuiDispatcher::SendPlaybackStarted()
{
    Send_(GuiEventKind::PlaybackStarted, 0, "");
}

void GuiDispatcher::SendPlaybackStopped()
{
    Send_(GuiEventKind::PlaybackStopped, 0, "");
}

void GuiDispatcher::SendPlaybackPaused()
{
    Send_(GuiEventKind::PlaybackPaused, 0, "");
}

void GuiDispatcher::SendPlaybackFading()
{
    Send_(GuiEventKind::PlaybackFading, 0, "");
}

void GuiDispatcher::SendStatusFlowControl(const std::string& type, int count)
{
    Send_(GuiEventKind::StatusFlowControl, count, type.c_str());
}

void GuiDispatcher::SendKey(const std::string& text)
{
    Send_(GuiEventKind::Key, 0, text.c_str());
}

void GuiDispatcher::SendTempo(const std::string& text)
{
    Send_(GuiEventKind::Tempo, 0, text.c_str());
}

void GuiDispatcher::SendMeter(const std::string& text)
{
    Send_(GuiEventKind::Meter, 0, text.c_str());
}

void GuiDispatcher::SendTempoScale(const std::string& text)
{
    Send_(GuiEventKind::TempoScale, 0, text.c_str());
}

void GuiDispatcher::SendBarBeat(const std::string& text)
{
    Send_(GuiEventKind::BarBeat, 0, text.c_str());
}

void GuiDispatcher::SendSongTitle(const std::string& text)
{
    Send_(GuiEventKind::SongTitle, 0, text.c_str());
}

void GuiDispatcher::SendTransposition(int halfSteps)
{
    Send_(GuiEventKind::Transposition, halfSteps, "");
}

void GuiDispatcher::SendPageNum(int page)
{
    Send_(GuiEventKind::PageNum, page, "");
}

void GuiDispatcher::SendMarker(uint32_t tick, const std::string& text)
{
    Send_(GuiEventKind::Marker, static_cast<int>(tick), text.c_str());
}

void GuiDispatcher::SendPlayhead(uint32_t tick)
{
    Send_(GuiEventKind::Playhead, static_cast<int>(tick), "");
}

void GuiDispatcher::SendSongLoaded(const std::string& songNumber)
{
    Send_(GuiEventKind::SongLoaded, 0, songNumber.c_str());
}

void GuiDispatcher::SendLearnedMIDICommand(int packedCommand)
{
    Send_(GuiEventKind::LearnedMIDICommand, packedCommand, "");
}

void GuiDispatcher::SendMIDICommandCanceled(int commandId)
{
    Send_(GuiEventKind::MIDICommandCanceled, commandId, "");
}

void GuiDispatcher::SendStatusVolume(int thousandths)
{
    Send_(GuiEventKind::StatusVolume, thousandths, "");
}

void GuiDispatcher::SendMidiNotification()
{
    Send_(GuiEventKind::MidiNotification, 0, "");
}

void GuiDispatcher::SendVampOn()
{
    Send_(GuiEventKind::VampOn, 0, "");
}

void GuiDispatcher::SendVampOff()
{
    Send_(GuiEventKind::VampOff, 0, "");
}

void GuiDispatcher::SendNoNextSong()
{
    Send_(GuiEventKind::NoNextSong, 0, "");
}

void GuiDispatcher::SendCaesura(uint32_t tick)
{
    Send_(GuiEventKind::Caesura, static_cast<int>(tick), "");
}

void GuiDispatcher::SendClickResolution(int resolution)
{
    Send_(GuiEventKind::ClickResolution, resolution, "");
}

void GuiDispatcher::SendStatusTargetTempo(int bpm)
{
    Send_(GuiEventKind::StatusTargetTempo, bpm, "");
}

void GuiDispatcher::SendStatusActualTempo(int bpm)
{
    Send_(GuiEventKind::StatusActualTempo, bpm, "");
}

void GuiDispatcher::SendStatusTempoDifference(int percent)
{
    Send_(GuiEventKind::StatusTempoDifference, percent, "");
}

// Track and program share the one int: track 3 with program 5 gives 3 * 256 + 5 = 773, and the
// receiver gets them back as 773 / 256 and 773 % 256. The largest result, 16777215, fits a 32-bit
// int.
void GuiDispatcher::SendProgramChange(uint16_t track, uint8_t program)
{
    Send_(GuiEventKind::ProgramChange, track * 256 + program, "");
}

void GuiDispatcher::SendUnrecoverablePlaybackError(const std::string& text)
{
    Send_(GuiEventKind::UnrecoverablePlaybackError, 0, text.c_str());
}

// Later sends return at once. A send already past its check of exiting_ still serves its remaining
// observers.
void GuiDispatcher::PrepareForExit()
{
    exiting_ = true;
}

void GuiDispatcher::SetCallback_(const EventObserver* observer, EventCallbackFunc callback, void* context)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Observer& record = ObserverRecord_(observer);
    record.callback = callback;
    record.context = context;
}

void GuiDispatcher::Register_(const EventObserver* observer, GuiEventKind kind, int id)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Observer& record = ObserverRecord_(observer);
    record.registered[Index(kind)] = true;
    record.ids[Index(kind)] = id;
}

// The record is erased before the wait, so no new delivery to this observer can begin meanwhile. A
// unique_lock is used because the wait is handed the lock itself, which a lock_guard would not
// allow.
void GuiDispatcher::Unregister_(const EventObserver* observer)
{
    std::unique_lock<std::mutex> lock(mutex_);
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [observer](const Observer& record) { return record.observer == observer; }),
                     observers_.end());
    deliveries_.WaitForOtherThreads(lock, observer);
}

// Finds the observer's record or appends an empty one. The caller must hold mutex_ and use the
// reference only under that lock, as later changes to observers_ may invalidate it.
GuiDispatcher::Observer& GuiDispatcher::ObserverRecord_(const EventObserver* observer)
{
    const auto found = std::find_if(observers_.begin(), observers_.end(),
                                    [observer](const Observer& record) { return record.observer == observer; });
    if (found != observers_.end())
        return *found;
    // Serials only grow and records are appended, so observers_ stays in serial order, also after
    // erasing. NextDelivery_ relies on this.
    observers_.push_back(Observer{++lastSerial_, observer, nullptr, nullptr, {}, {}});
    return observers_.back();
}

void GuiDispatcher::Send_(GuiEventKind kind, int value, const char* text)
{
    if (exiting_)
        return;
    // Marks the newest observer at the start of the send. Observers added by a callback get higher
    // serials and miss this event; otherwise callbacks that keep adding observers could keep the
    // loop going for ever.
    uint64_t upTo;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        upTo = lastSerial_;
    }
    // One observer at a time, looked up afresh under the lock, so an observer that
    // is gone by its turn is skipped.
    Delivery delivery{};
    uint64_t after = 0;
    // The last serial served, not a position in the list, marks the progress. With serials 1, 2
    // and 3, if observer 2 is removed during the callback of 1, the next search after 1 finds 3.
    while (NextDelivery_(kind, after, upTo, delivery)) {
        after = delivery.serial;
        try {
            // The text belongs to the sender and may be gone after the send, so a callback that
            // needs it longer must copy it.
            delivery.callback(delivery.id, value, text, delivery.context);
        } catch (const std::exception& e) {
            LogFailure(e.what(), __LINE__);
        } catch (...) {
            LogFailure("Unknown exception.", __LINE__);
        }
        // Each successful NextDelivery_ has called Begin, and this End matches it even when the
        // callback threw. The guard ends with the loop body, before NextDelivery_ locks the same
        // mutex again.
        std::lock_guard<std::mutex> lock(mutex_);
        deliveries_.End(delivery.observer);
    }
}

// Picks the observer with the lowest serial above after and up to upTo that wants this kind and
// has a callback, and copies what the call needs, so that the record may change or vanish once the
// lock is released.
bool GuiDispatcher::NextDelivery_(GuiEventKind kind, uint64_t after, uint64_t upTo, Delivery& delivery)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Observer& record : observers_) {
        if (record.serial <= after || record.serial > upTo)
            continue;
        if (!record.registered[Index(kind)] || record.callback == nullptr)
            continue;
        delivery = Delivery{record.serial, record.observer, record.callback, record.context, record.ids[Index(kind)]};
        // Begin comes under the same lock as the lookup, so Unregister_ either removes the record
        // before it is found or sees the delivery as begun.
        deliveries_.Begin(record.observer);
        return true;
    }
    return false;
}

GuiDispatcher& GetGuiDispatcher()
{
    // Created on the first call; the language makes this happen once even if several threads call
    // together.
    static GuiDispatcher instance;
    return instance;
}

void GuiDispatcherPrepareForExit()
{
    guiDispatcher.PrepareForExit();
}

} // namespace notify
