#pragma once

#include "midi_app_core/MidiShowControl.h"

#include "vell_midi/HowToPlayWithMidiClock.h"
#include "vell_midi/MidiStreamCollection.h"

#include <atomic>
#include <cstdint>
#include <functional>

// The MIDI flow control without a player of the product: it owns the song streams and
// the position model, and its three callbacks count their calls. The attacca callback
// then answers with loadNextSong; the caesura-stop callback answers false, as there is
// no output to stop.
class HarnessMidiShowControl : public MidiShowControl {
public:
    struct Calls {
        int attacca = 0;
        int caesuraStop = 0;
        int conductorCaesura = 0;
    };
    // What the flow control keeps of its own, read under its lock.
    struct State {
        unsigned ticksPerClock = 0;
        uint32_t lastBufferTickIndex = 0;
        uint32_t caesuraStopTickIndex = 0;
        bool expectsPickupBeat = false;
        int pickupCountdown = 0;
        bool conductorMode = false;
        bool conductorModeIdle = false;
        bool hitCaesuraInAutoPilot = false;
    };
    // Left without callbacks: the three stay unbound.
    struct Unbound {};

    HarnessMidiShowControl(ActiveSongNumber& activeSongNumber, const vell_midi::ShowData& showData,
                           vell_midi::UserControls& userControls, vell_midi::MidiClock& clock,
                           std::function<bool()> loadNextSong);
    HarnessMidiShowControl(ActiveSongNumber& activeSongNumber, const vell_midi::ShowData& showData,
                           vell_midi::UserControls& userControls, vell_midi::MidiClock& clock, Unbound);
    // The topic handlers reach the counters: they stop before the members go.
    ~HarnessMidiShowControl() override;

    Calls GetCalls() const;
    State GetState();

    using MidiShowControl::AdvanceClock;
    using MidiShowControl::GetCurrentMidiStream;
    using MidiShowControl::GetTicksPerClock;
    using MidiShowControl::ProcessCaesura;

protected:
    vell_midi::MidiStreamCollection& GetMidiStreamCollection() override { return streams_; }
    vell_midi::HowToPlayWithMidiClock& GetHowToPlayWithMidiClock() override { return howToPlay_; }

private:
    vell_midi::MidiStreamCollection streams_;
    vell_midi::HowToPlayWithMidiClock howToPlay_;
    std::atomic<int> attaccaCalls_{0};
    std::atomic<int> caesuraStopCalls_{0};
    std::atomic<int> conductorCaesuraCalls_{0};
};
