#pragma once

#include "midi_harness/MidiHeadlessShow.h"

#include "vell_midi/MidiBuffer.h"
#include "vell_midi/StandardMidiClockImpl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

inline const char* const kShowData = "fixtures/shows/midi-flow/MidiFlow.showdata";
inline const char* const kLogData = "fixtures/shows/midi-flow/MidiFlow-1.0.logdata";

// The standard clock, keeping the caesuras it is given.
class RecordingClock : public vell_midi::StandardMidiClockImpl {
public:
    struct Caesura {
        unsigned tick;
        double clockTime;
        int clocksPerClick;
        friend bool operator==(const Caesura& a, const Caesura& b)
        {
            return a.tick == b.tick && a.clockTime == b.clockTime && a.clocksPerClick == b.clocksPerClick;
        }
    };

    void SetCaesura(unsigned tick, double clockTime, int clocksPerClick) override;
    std::vector<Caesura> TakeCaesuras();

private:
    std::mutex mutex_;
    std::vector<Caesura> caesuras_;
};

// "<tick>:<bytes in hex>" for each message of the buffer.
std::vector<std::string> Read(const vell_midi::MidiBuffer& buffer);

// The show "midi-flow" opened headless with a recording clock; no song loaded yet.
// Song "1": 8 bars of 4/4 at 120 bpm and 960 ticks per quarter (40 per clock), attacca
// into song "2" of 4 bars; a vamp 960-1930 of two passes, OSC events at 2439 and 2440,
// a repeat of bar 2, a transposition of +2 over bar 3, a cut 13440-15360, a fermata
// 16320-17280, a caesura at 21120 and an OSC event at 21130.
class MidiFlow : public ::testing::Test {
protected:
    MidiFlow();

    HarnessMidiPlayer& Player() { return show_->GetPlayer(); }
    HarnessMidiShowControl& Control() { return show_->GetShowControl(); }
    vell_midi::MidiBuffer Fill(bool first = false);

    RecordingClock* clock_ = nullptr;
    std::unique_ptr<MidiHeadlessShow> show_;
};
