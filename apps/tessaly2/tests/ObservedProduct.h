#pragma once

// The product as it ships, keeping a view of the player interface it makes; without the
// welcome notice, which would take the keyboard from the main window.
#include "tessaly2/TessalyPlayerFactory.h"

#include "player_core/Interface.h"

#include <memory>
#include <utility>

class ObservedProduct : public vell::qt::TessalyPlayerFactory {
public:
    ObservedProduct() { showRehearsalNotice = false; }

    std::unique_ptr<Interface> CreatePlayerInterface(const QString& showFolder,
                                                     std::shared_ptr<vell::PlayerOscCallback> osc) override
    {
        auto player = TessalyPlayerFactory::CreatePlayerInterface(showFolder, std::move(osc));
        last = player.get();
        return player;
    }

    Interface* last = nullptr;
};
