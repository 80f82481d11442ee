#pragma once

#include "harness/HarnessGuiUpdate.h"
#include "harness/SteppingPlayer.h"

#include "player_core/Interface.h"

#include <cstdint>
#include <memory>
#include <string>

// The player facade over a show folder, made as the product makes it but without
// sound: the show data, the change log and the caesuras of this product, a stepping
// player, the harness's GUI feed installed for the process, the first song loaded (none
// in a show without songs) and the learned MIDI commands enabled.
class HeadlessInterface : public Interface {
public:
    enum class RemoteCommands {
        Enabled,
        // Left inert until EnableRemoteCommands.
        Later,
    };

    // Throws what the facade throws for a folder it refuses.
    HeadlessInterface(const std::string& showFolder, const std::string& settingsFolder,
                      RemoteCommands remoteCommands = RemoteCommands::Enabled);
    // Removes the callbacks first, then the feed (if it is still the installed one),
    // then the player.
    ~HeadlessInterface() override;

    SongNames GetSongNamesBySongNumber() override;
    uint32_t GetCurrentStartTickIndex() override;
    // There is no OSC callback for the port to go to.
    void SetOscControlDefaultPort(uint16_t port) override;
    // Switches the flow control's sending of the change log's OSC events.
    void DoOscProcessing(bool on) override;

    using Interface::EnableRemoteCommands;
    using Interface::GetShowData;
    SteppingPlayer& GetSteppingPlayer() { return *player_; }
    HarnessGuiUpdate& GetFeed() { return *feed_; }
    // One step of the player and one pass of the feed.
    SteppingPlayer::Report Step();

protected:
    Player& GetPlayer() override { return *player_; }

private:
    std::unique_ptr<SteppingPlayer> player_;
    HarnessGuiUpdate* feed_ = nullptr; // owned by the process-wide installation
};
