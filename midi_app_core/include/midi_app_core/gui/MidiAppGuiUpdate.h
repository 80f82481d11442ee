#pragma once

#include "player_core/gui/GuiUpdate.h"

#include <cstdint>

class MidiPlayer;

namespace gui {

// The GUI feed of a MIDI show: its position follows the ticks the MIDI output reports
// as it plays its buffers, else the output's own tick while playing, else the feed's.
class MidiAppGuiUpdate : public GuiUpdate {
public:
    explicit MidiAppGuiUpdate(MidiPlayer& player);
    // Quits first: the tick source uses the player.
    ~MidiAppGuiUpdate() override;

    // The feed's tick source; see the rules in the definition.
    bool GetNextTickIndex(uint32_t* tick);
    MidiPlayer& GetMidiPlayer() { return midiPlayer_; }

private:
    // The oldest tick the output queued, taken off the queue.
    bool GetNextGuiUpdateTickIndex(uint32_t* tick);

    MidiPlayer& midiPlayer_;
};

} // namespace gui
