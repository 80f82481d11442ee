#pragma once

#include "vell_tessaly/TessalyShowControl.h"

#include "midi_app_core/StandardMidiPlayer.h"

#include "vell_midi/HowToPlayWithMidiClock.h"
#include "vell_midi/MidiStreamCollection.h"

#include <cstdint>
#include <string>

namespace vell_midi {
class ShowData;
}

namespace vell {

// This product's MIDI player: the standard MIDI player with the songs' streams, the
// position model and this product's flow control, whose attacca and caesura-stop
// callbacks it answers.
class TessalyPlayer : public StandardMidiPlayer {
public:
    // The output plays to MIDI destination port.
    TessalyPlayer(uint8_t port, const std::string& showFolder, const vell_midi::ShowData& showData);
    // Shuts down first: the output's thread calls the flow control and the streams.
    ~TessalyPlayer() override;

    ShowControl& GetShowControl() override { return showControl_; }
    MidiShowControl& GetMidiShowControl() override { return showControl_; }
    // Unpauses the GUI feed: it follows the playback from now on.
    void Play() override;
    void Shutdown() override;
    // Whether Shutdown has run.
    bool HasShutDown() const { return shutDown_; }

private:
    vell_midi::MidiStreamCollection streams_;
    vell_midi::HowToPlayWithMidiClock howToPlay_;
    TessalyShowControl showControl_;
    bool shutDown_ = false;
};

} // namespace vell
