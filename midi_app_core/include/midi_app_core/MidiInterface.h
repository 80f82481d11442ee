#pragma once

#include "midi_app_core/ScoreStream.h"

#include "player_core/Interface.h"

#include <memory>
#include <string>

class MidiPlayer;

// The facade of a MIDI show: it also hands out the show's score archive as a stream and
// keeps the MIDI player's conduct beat in step with the MIDI source and the learned
// commands. A product class supplies the players; both are the same MidiPlayer.
class MidiInterface : public Interface {
public:
    // What the facade throws for a folder it refuses.
    MidiInterface(const std::string& showFolder, const std::string& settingsFolder);
    ~MidiInterface() override;

    // The same stream on every call, owned by this object; without a score archive it is
    // failed and reads nothing.
    ScoreStream* GetScoreTar() override;
    // The facade's SetMidiSource, then the conduct beat.
    void SetMidiSource(int index) override;
    void AllNotesOff();
    void SetHighSpeed();

protected:
    // Not during construction: the product's player does not exist yet.
    virtual MidiPlayer& GetMidiPlayer() = 0;

private:
    void UpdateConductBeat_();

    std::unique_ptr<ScoreStream> scoreStream_;
};
