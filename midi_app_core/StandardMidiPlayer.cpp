/*
 * Supplies a MidiPlayer with a standard MIDI clock and governs the clock's lifetime. The
 * constructor makes the clock before the output; Shutdown and the destructor both release it
 * through ReleaseClock_, after which GetMidiClock throws.
 */
#include "midi_app_core/StandardMidiPlayer.h"

#include <mutex>
#include <stdexcept>

StandardMidiPlayer::StandardMidiPlayer(uint8_t port, const std::string& showFolder) : MidiPlayer(showFolder)
{
    CreateMidiClock();
    CreateMidiOutput(port);
}

StandardMidiPlayer::~StandardMidiPlayer()
{
    ReleaseClock_();
}

vell_midi::MidiClock& StandardMidiPlayer::GetMidiClock()
{
    if (!clock_)
        throw std::logic_error("StandardMidiPlayer: the MIDI clock is shut down");
    return *clock_;
}

void StandardMidiPlayer::Shutdown()
{
    ReleaseClock_();
    MidiPlayer::Shutdown();
}

void StandardMidiPlayer::CreateMidiClock()
{
    clock_ = std::make_unique<vell_midi::StandardMidiClockImpl>();
}

void StandardMidiPlayer::ReleaseClock_()
{
    // Disarming and destroying share one hold of the output lock, so no other holder sees an armed
    // output without its clock.
    std::lock_guard<std::recursive_mutex> lock(GetOutputLock());
    DisarmOutputForShutdown();
    clock_.reset();
}
