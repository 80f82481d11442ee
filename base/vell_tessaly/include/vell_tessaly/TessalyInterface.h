#pragma once

#include "vell_tessaly/TessalyPlayer.h"

#include "midi_app_core/MidiInterface.h"

#include "player_core/PlayerOscCallback.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vell {

// This product's player interface over one show folder: the MIDI facade with this
// product's player, whose GUI feed it starts. No song is loaded: the caller loads one.
//
// Use: construct, LoadSong, transport, Shutdown, then release. A destructor that finds
// Shutdown not yet run runs it.
class TessalyInterface : public MidiInterface {
public:
    // NoShowData or NoChangeLog for a folder that lacks them. oscCallback may be empty.
    TessalyInterface(const std::string& showFolder, const std::string& settingsFolder,
                     std::shared_ptr<PlayerOscCallback> oscCallback);
    ~TessalyInterface() override;

    // Song number to title, in numeric order.
    SongNames GetSongNamesBySongNumber() override;
    // The start of the current song on the MIDI clock grid.
    uint32_t GetCurrentStartTickIndex() override;
    // Nothing without an OSC callback.
    void SetOscControlDefaultPort(uint16_t port) override;
    // The change log's OSC events and volume automation on or off.
    void DoOscProcessing(bool on) override;

    // The MIDI destination of the players made from now on (process-wide); 0, the
    // built-in synthesizer, unless a test or tool chooses another.
    static void SetMidiDestinationIndex(uint8_t index);

protected:
    Player& GetPlayer() override { return *player_; }
    MidiPlayer& GetMidiPlayer() override { return *player_; }

private:
    // Before the player goes: a remote command or a learned command in flight uses it.
    void RemoveCallbacks_();

    std::shared_ptr<PlayerOscCallback> oscCallback_;
    std::unique_ptr<TessalyPlayer> player_;
};

} // namespace vell
