#pragma once

#include "midi_app_core/MidiPlayer.h"

#include "vell_midi/StandardMidiClockImpl.h"

#include <cstdint>
#include <memory>
#include <string>

// The MIDI player with the MIDI library's standard clock, which runs by itself or
// follows a conductor's beats. It makes the clock and then the output on port.
class StandardMidiPlayer : public MidiPlayer {
public:
    StandardMidiPlayer(uint8_t port, const std::string& showFolder);
    ~StandardMidiPlayer() override;

    // std::logic_error after Shutdown.
    vell_midi::MidiClock& GetMidiClock() override;
    void Shutdown() override;

private:
    void CreateMidiClock();
    // The clock goes with the output disarmed, under the output lock: the flow control,
    // which the output's callbacks and the transport reach, uses the clock too.
    void ReleaseClock_();

    std::unique_ptr<vell_midi::StandardMidiClockImpl> clock_;
};
