#include "midi_app_core/gui/MidiAppGuiUpdate.h"

#include "midi_app_core/MidiPlayer.h"

#include <mutex>

namespace gui {

MidiAppGuiUpdate::MidiAppGuiUpdate(MidiPlayer& player)
    : GuiUpdate(player, [this](uint32_t* tick) { return GetNextTickIndex(tick); }), midiPlayer_(player)
{
}

MidiAppGuiUpdate::~MidiAppGuiUpdate()
{
    Quit();
}

// First rule that applies: a tick the output queued; stopped, the feed's own tick
// (false: no new position); playing freely, the output's tick; when a pass at the
// current position was asked for or the conductor is awaited, the feed's tick.
bool MidiAppGuiUpdate::GetNextTickIndex(uint32_t* tick)
{
    if (GetNextGuiUpdateTickIndex(tick))
        return true;
    if (!UseCurrentPosition()) {
        if (!midiPlayer_.IsPlaying()) {
            *tick = tickIndex_;
            return false;
        }
        if (!midiPlayer_.IsWaitingForConductor()) {
            *tick = midiPlayer_.GetMidiOutput().GetTickIndex();
            return true;
        }
    }
    std::lock_guard<kit::RecursiveMutex> lock(mutex_);
    *tick = tickIndex_;
    return true;
}

bool MidiAppGuiUpdate::GetNextGuiUpdateTickIndex(uint32_t* tick)
{
    std::lock_guard<kit::RecursiveMutex> lock(mutex_);
    if (tickQueue_.empty())
        return false;
    *tick = tickQueue_.front();
    tickQueue_.pop_front();
    return true;
}

} // namespace gui
