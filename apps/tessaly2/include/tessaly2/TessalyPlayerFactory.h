#pragma once

#include "musical_ui/PlayerFactory.h"

namespace vell::qt {

// This program as a product: "Tessaly", its logos and which parts of the main window it
// shows; its shows play through the product's MIDI interface.
class TessalyPlayerFactory : public PlayerFactory {
public:
    TessalyPlayerFactory();

    // The settings folder given to the interface is the per-user data folder.
    std::unique_ptr<Interface> CreatePlayerInterface(const QString& showFolder,
                                                     std::shared_ptr<PlayerOscCallback> osc) override;
    // The built-in synthesizer's sound font, which takes seconds.
    void StartSlowLoads() override;
    void WindowShown() override;
    // This product's mixer; it builds nothing over a player of another product.
    std::unique_ptr<QmlController> CreateMixerController(QObject* mixerItem, QQmlApplicationEngine* engine,
                                                         std::shared_ptr<Interface> player,
                                                         std::shared_ptr<AppSettings> settings) override;
};

} // namespace vell::qt
