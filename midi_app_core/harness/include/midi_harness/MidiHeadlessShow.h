#pragma once

#include "midi_harness/HarnessMidiPlayer.h"

#include "harness/HarnessGuiUpdate.h"

#include "vell_core/ShowData.h"
#include "vell_midi/MidiClock.h"

#include <memory>
#include <string>

// A MIDI show opened without an output as the product opens it: the show data, the
// change log made active and repaired, the caesuras of this product, a clock, the
// harness's player with its MIDI flow control, and a GUI feed that passes only when
// told, installed for the process.
class MidiHeadlessShow {
public:
    // clock: the standard clock when empty.
    MidiHeadlessShow(const std::string& showDataPath, const std::string& changeLogPath,
                     std::unique_ptr<vell_midi::MidiClock> clock = {},
                     HarnessMidiPlayer::Callbacks callbacks = HarnessMidiPlayer::Callbacks::Bound);
    // Removes the feed (if it is still the installed one), then the player and the clock.
    ~MidiHeadlessShow();
    MidiHeadlessShow(const MidiHeadlessShow&) = delete;
    MidiHeadlessShow& operator=(const MidiHeadlessShow&) = delete;

    const vell_midi::ShowData& GetShowData() const { return *showData_; }
    vell_midi::MidiClock& GetClock() { return *clock_; }
    HarnessMidiPlayer& GetPlayer() { return *player_; }
    HarnessMidiShowControl& GetShowControl() { return player_->GetMidiShowControl(); }
    HarnessGuiUpdate& GetFeed() { return *feed_; }

private:
    std::unique_ptr<vell_midi::ShowData> showData_;
    std::unique_ptr<vell_midi::MidiClock> clock_;
    std::unique_ptr<HarnessMidiPlayer> player_;
    HarnessGuiUpdate* feed_ = nullptr; // owned by the process-wide installation
};
