#pragma once

#include "harness/HarnessGuiUpdate.h"
#include "harness/SteppingPlayer.h"

#include "vell_core/ShowData.h"

#include <functional>
#include <memory>
#include <string>

// A show opened without sound as the product opens it: the show data, the change log
// made active and repaired, the caesuras of this product, a stepping player and its
// GUI feed installed for the process.
class HeadlessShow {
public:
    // Makes the player over the show folder and the show data; empty: a SteppingPlayer.
    using PlayerFactory =
        std::function<std::unique_ptr<SteppingPlayer>(const std::string& showFolder, const vell_midi::ShowData&)>;

    HeadlessShow(const std::string& showDataPath, const std::string& changeLogPath,
                 const PlayerFactory& makePlayer = {});
    // Removes the feed (if it is still the installed one), then the player.
    ~HeadlessShow();
    HeadlessShow(const HeadlessShow&) = delete;
    HeadlessShow& operator=(const HeadlessShow&) = delete;

    const vell_midi::ShowData& GetShowData() const { return *showData_; }
    SteppingPlayer& GetPlayer() { return *player_; }
    HarnessGuiUpdate& GetFeed() { return *feed_; }
    // The repairs of inverted paired events, one line each.
    const std::string& GetRepairs() const { return repairs_; }

    // One step of the player and one pass of the feed.
    SteppingPlayer::Report Step();

private:
    std::unique_ptr<vell_midi::ShowData> showData_;
    std::string repairs_;
    std::unique_ptr<SteppingPlayer> player_;
    HarnessGuiUpdate* feed_ = nullptr; // owned by the process-wide installation
};

std::unique_ptr<HeadlessShow> OpenHeadless(const std::string& showDataPath, const std::string& changeLogPath,
                                           const HeadlessShow::PlayerFactory& makePlayer = {});
