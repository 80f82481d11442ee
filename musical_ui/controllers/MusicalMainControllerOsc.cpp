// The main window controller's OSC input: the server on the listen port of the OSC
// settings, with a command sink whose requests reach this controller's slots.
#include "musical_ui/controllers/MusicalMainController.h"

#include "musical_ui/PlayerFactory.h"
#include "musical_ui/controllers/VellOscCallbacks.h"
#include "vell_osc/NarrowListenPort.h"
#include "vell_osc/OscServer.h"

#include "player_core/Interface.h"

#include <cstdint>
#include <exception>
#include <string>

namespace vell::qt {

void MusicalMainController::StartOscServer()
{
    // For a product without OSC nothing is touched, not even the player's OSC processing.
    if (!productDescription_->oscEnabled)
        return;
    // The old server goes before the new one is built, so two never exist at once, and switching
    // OSC off in the settings also ends here with no server.
    oscServer_.reset();
    try {
        if (!oscSettings_.oscEnabled) {
            if (playerInterface_)
                playerInterface_->DoOscProcessing(false);
            return;
        }
        // The signals must be connected while the sink is still held here: it is moved into the
        // server below, and the pointer is null after that.
        auto sink = std::make_unique<VellOscCallbacks>(playerInterface_, showName_.toStdString());
        // The fade times are whole milliseconds here, truncated.
        connect(sink.get(), &VellOscCallbacks::FadeRequested, this,
                [this](float fadeTime) { Fade_(static_cast<int>(fadeTime)); });
        // The third argument of the signal is not used for the fade.
        connect(sink.get(), &VellOscCallbacks::FadeToRequested, this, [this](float fadeTime, float level, bool) {
            FadeTo_(static_cast<int>(fadeTime), static_cast<double>(level));
        });
        connect(sink.get(), &VellOscCallbacks::Notification, this, &MusicalMainController::HighlightOscNotice);
        connect(sink.get(), &VellOscCallbacks::RequestPlayQueudOscEvents, this,
                &MusicalMainController::PlayQueuedOscCommands);
        // A seek empties the queue of waiting OSC events after it.
        connect(sink.get(), &VellOscCallbacks::NextMarkerRequested, this,
                &MusicalMainController::SeekNextMarkerRequested_);
        // Qt calls the slots of one signal in the order they were connected, so the seek must stay
        // connected ahead of the clearing, here and in the pairs below.
        connect(sink.get(), &VellOscCallbacks::NextMarkerRequested, this, &MusicalMainController::onClearOscQueue);
        connect(sink.get(), &VellOscCallbacks::PrevMarkerRequested, this,
                &MusicalMainController::SeekPrevMarkerRequested_);
        connect(sink.get(), &VellOscCallbacks::PrevMarkerRequested, this, &MusicalMainController::onClearOscQueue);
        connect(sink.get(), &VellOscCallbacks::NextBarRequested, this, &MusicalMainController::SeekNextBarRequested_);
        connect(sink.get(), &VellOscCallbacks::NextBarRequested, this, &MusicalMainController::onClearOscQueue);
        connect(sink.get(), &VellOscCallbacks::PrevBarRequested, this, &MusicalMainController::SeekPrevBarRequested_);
        connect(sink.get(), &VellOscCallbacks::PrevBarRequested, this, &MusicalMainController::onClearOscQueue);
        connect(sink.get(), &VellOscCallbacks::PlayheadJumpRequested, this,
                &MusicalMainController::JumpPlayheadByTicks_);

        // Narrowed once and kept, so the server and the player's default port get the same number.
        const uint16_t port = osc::NarrowListenPort(oscSettings_.oscListenPort);
        oscServer_ = std::make_unique<osc::OscServer>(port, std::move(sink));
        // Reached only when the server was built; a failed start does not switch the player's
        // processing on.
        if (playerInterface_) {
            playerInterface_->SetOscControlDefaultPort(port);
            playerInterface_->DoOscProcessing(true);
        }
    } catch (const std::exception& e) {
        // The exception may also come from the player's calls after the server was built, so the
        // server is removed here before the error is reported.
        oscServer_.reset();
        onError(e.what(), "OSC Server Error");
    }
}

} // namespace vell::qt
