#pragma once

#include "vell_tessaly/ClickTrack.h"

#include "midi_app_core/MidiShowControl.h"

#include <functional>

namespace vell {

// This product's MIDI flow control over the player's song streams and position model.
// At a caesura in conductor mode it posts the caesura itself; the clock holds there
// until the conductor's next beat. This product has an audible click: the song's click
// track goes into the buffers with the stream, loaded with the song's change log and
// moved with every seek and jump.
class TessalyShowControl : public MidiShowControl {
public:
    TessalyShowControl(ActiveSongNumber& activeSongNumber, const vell_midi::ShowData& showData,
                       vell_midi::UserControls& userControls, vell_midi::MidiClock& clock,
                       vell_midi::MidiStreamCollection& streams, vell_midi::HowToPlayWithMidiClock& howToPlay,
                       std::function<bool()> attacca, std::function<bool()> caesuraStop);
    // The topic handlers reach this object's overrides: they stop first.
    ~TessalyShowControl() override;

protected:
    vell_midi::MidiStreamCollection& GetMidiStreamCollection() override { return streams_; }
    vell_midi::HowToPlayWithMidiClock& GetHowToPlayWithMidiClock() override { return howToPlay_; }
    // Also loads the click track with the song's click-adjusted grid.
    void FinishLoadingSongLog_() override;

private:
    void EnqueueClicks_(uint32_t tick, vell_midi::MidiBuffer& buffer) override;
    void SeekClicks_(uint32_t tick) override;

    vell_midi::MidiStreamCollection& streams_;
    vell_midi::HowToPlayWithMidiClock& howToPlay_;
    ClickTrack clickTrack_; // under flowLock_
};

} // namespace vell
