// The main window controller's OSC: the input (the server on the listen port of the OSC
// settings, with a command sink whose requests reach this controller's slots), the
// outgoing events of the change log and the OSC window.
#include "controllers/main/MusicalMainController.h"

#include "musical_ui/PlayerFactory.h"
#include "controllers/editing/EditController.h"
#include "controllers/main/MusicalMainQml.h"
#include "controllers/osc/OscManagerController.h"
#include "controllers/osc/VellOscCallbacks.h"
#include "controllers/osc/VellPlayerOscCallback.h"
#include "vell_osc/NarrowListenPort.h"
#include "vell_osc/OscServer.h"

#include "player_core/Interface.h"
#include "vell_core/Editor.h"

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace vell::qt {

namespace window = musical_main;

void MusicalMainController::CreatePlayerOscCallback_()
{
    if (!productDescription_->oscEnabled) {
        oscCommands_.SetSender({});
        return;
    }
    // Unsent events go to this port on this machine; the callback refuses it while our
    // own server listens there.
    const int port = oscSettings_.oscListenPort;
    const bool valid = port >= 1 && port <= 65535;
    playerOscCallback_ = std::make_shared<VellPlayerOscCallback>(
        static_cast<unsigned short>(valid ? port : osc::OscSettings::kDefaultListenPort));
    ConnectPlayerOscCallback();
    oscCommands_.SetSender([callback = std::weak_ptr<VellPlayerOscCallback>(playerOscCallback_)](
                               const CL::Osc& event, uint32_t delayMs) {
        if (const auto alive = callback.lock())
            alive->ExecuteEvent(event, delayMs);
    });
}

void MusicalMainController::ConnectPlayerOscCallback()
{
    if (!playerOscCallback_)
        return;
    // Queued: at Play the player fills its first buffers on this thread, under its locks.
    connect(playerOscCallback_.get(), &VellPlayerOscCallback::enqueueOscCommand, this,
            &MusicalMainController::onEnqueueOscCommand,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    connect(playerOscCallback_.get(), &VellPlayerOscCallback::OutgoingNotification, this,
            &MusicalMainController::HighlightOscOutgoingNotice,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
}

VellPlayerOscCallback* MusicalMainController::GetPlayerOscCallback() const
{
    return playerOscCallback_.get();
}

OscManagerController* MusicalMainController::GetOscManager() const
{
    return oscManager_.get();
}

void MusicalMainController::HighlightOscOutgoingNotice()
{
    if (QObject* banner = WindowObject_(window::kStatusBannerControl))
        QMetaObject::invokeMethod(banner, "highlightOscOutgoingNotice");
}

void MusicalMainController::ShowOscManager_()
{
    oscManager_ = std::make_unique<OscManagerController>(engine_, oscSettings_, playerInterface_, qmlObject_.data());
    connect(oscManager_.get(), &OscManagerController::oscSettingsUpdated, this,
            &MusicalMainController::onOscSettingsUpdated_);
    connect(oscManager_.get(), &QmlController::error, this, &MusicalMainController::onError);
    // A window that could not be made was reported on standard error already.
    if (oscManager_->GetQmlObject())
        oscManager_->SetVisible(true);
}

void MusicalMainController::onOscSettingsUpdated_(vell::osc::OscSettings settings,
                                                  CL::NetworkPathVectorT& newNetworks)
{
    std::string failures;
    const auto fail = [&failures](const std::exception& e) {
        failures += (failures.empty() ? "" : "\n") + std::string(e.what());
    };
    try {
        settings.Save(OscSettingsPath().toStdString());
    } catch (const std::exception& e) {
        fail(e);
    }
    // The destinations go to the change log even when the settings could not be saved:
    // the window that held them is closed already.
    try {
        if (playerInterface_ && editController_) {
            CL::Editor* editor = playerInterface_->GetChangeLogEditor();
            if (!editor)
                throw std::runtime_error("The change log cannot be edited.");
            editor->UpdateNetworks(newNetworks);
            editController_->LoadEditedChangeLog();
            editController_->ReloadChangeLog({}, false);
        }
    } catch (const std::exception& e) {
        fail(e);
    }
    if (!failures.empty())
        onError(failures, "OSC Settings Failed to Save");
    oscSettings_ = settings;
    StartOscServer();
}

void MusicalMainController::StartOscServer()
{
    if (!productDescription_->oscEnabled)
        return;
    oscServer_.reset();
    try {
        if (!oscSettings_.oscEnabled) {
            if (playerInterface_)
                playerInterface_->DoOscProcessing(false);
            return;
        }
        auto sink = std::make_unique<VellOscCallbacks>(playerInterface_, showName_.toStdString());
        // The fade times are whole milliseconds here, truncated.
        connect(sink.get(), &VellOscCallbacks::FadeRequested, this,
                [this](float fadeTime) { Fade_(static_cast<int>(fadeTime)); });
        connect(sink.get(), &VellOscCallbacks::FadeToRequested, this, [this](float fadeTime, float level, bool) {
            FadeTo_(static_cast<int>(fadeTime), static_cast<double>(level));
        });
        connect(sink.get(), &VellOscCallbacks::Notification, this, &MusicalMainController::HighlightOscNotice);
        connect(sink.get(), &VellOscCallbacks::RequestPlayQueudOscEvents, this,
                &MusicalMainController::PlayQueuedOscCommands);
        // A seek empties the queue of waiting OSC events after it.
        connect(sink.get(), &VellOscCallbacks::NextMarkerRequested, this,
                &MusicalMainController::SeekNextMarkerRequested_);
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

        const uint16_t port = osc::NarrowListenPort(oscSettings_.oscListenPort);
        oscServer_ = std::make_unique<osc::OscServer>(port, std::move(sink));
        if (playerInterface_) {
            playerInterface_->SetOscControlDefaultPort(port);
            playerInterface_->DoOscProcessing(true);
        }
    } catch (const std::exception& e) {
        oscServer_.reset();
        onError(e.what(), "OSC Server Error");
    }
}

} // namespace vell::qt
