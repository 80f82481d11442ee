/*
 * Joins the player proxies to the one registered controller through Qt signals, so that neither
 * side has to call the other directly. The controller has to register first; its address is kept,
 * and each proxy that registers later is connected to it and then has its player requested. The
 * remaining slots only re-emit what they receive as signals of the mediator.
 */
#include "sfx/SfxPlayerConnectionMediator.h"

#include "sfx/SfxMetaTypes.h"
#include "sfx/SfxPlayerControllerImpl.h"
#include "sfx/SfxPlayerProxy.h"

#include <stdexcept>

namespace vell::audio {

SfxPlayerConnectionMediator& SfxPlayerConnectionMediator::instance()
{
    // Allocated once and never deleted, so no destructor runs among the static objects at process
    // exit.
    static auto* mediator = new SfxPlayerConnectionMediator;
    return *mediator;
}

SfxPlayerConnectionMediator::SfxPlayerConnectionMediator(QObject* parent) : QObject(parent)
{
    RegisterSfxMetaTypes();
}

// The controller emits the signal that leads here from inside its own constructor, before its list
// connections and warm-up exist. Store the address and connect, but do not call into it.
bool SfxPlayerConnectionMediator::registerSfxPlayerController(SfxPlayerControllerImpl& controller)
{
    controller_ = &controller;
    using Controller = SfxPlayerControllerImpl;
    connect(this, &SfxPlayerConnectionMediator::createSfxPlayer, &controller, &Controller::createSfxPlayer);
    connect(this, &SfxPlayerConnectionMediator::soundEffectsChanged, &controller, &Controller::onSoundEffectsChanged);
    connect(this, &SfxPlayerConnectionMediator::activeSfxRepositoryRequested, &controller,
            &Controller::onActiveRepositoryRequested);
    connect(&controller, &Controller::sfxIsReady, this, &SfxPlayerConnectionMediator::onSfxIsReady);
    connect(this, &SfxPlayerConnectionMediator::preloadCustomAudio, &controller, &Controller::onPreloadCustomAudio);
    connect(&controller, &Controller::soundEffectError, this, &SfxPlayerConnectionMediator::soundEffectError);
    connect(&controller, &Controller::playingSfx, this, &SfxPlayerConnectionMediator::onPlayingSfx);
    connect(this, &SfxPlayerConnectionMediator::setPosition, &controller, &Controller::SetPosition);
    return true;
}

bool SfxPlayerConnectionMediator::registerSfxPlayerProxy(SfxPlayerProxy* proxy, uint64_t id, sfx::SfxDto sfx,
                                                         std::shared_ptr<std::promise<void>> playerCreated)
{
    // Without a controller nobody would ever fulfil the promise, so it gets the exception here and
    // whoever waits on its future is woken.
    if (!controller_) {
        playerCreated->set_exception(
            std::make_exception_ptr(std::runtime_error("No sound effect player controller registered")));
        return false;
    }
    using Controller = SfxPlayerControllerImpl;
    using Proxy = SfxPlayerProxy;
    Controller* const controller = controller_;
    connect(proxy, &Proxy::playSfx, controller, &Controller::onPlaySfx);
    // onStopSfx is overloaded, so the two-argument slot has to be picked explicitly.
    connect(proxy, &Proxy::stopSfx, controller, qOverload<uint64_t, bool>(&Controller::onStopSfx));
    connect(proxy, &Proxy::getDuration, controller, &Controller::onGetDuration);
    connect(proxy, &Proxy::setOutputDevice, controller, &Controller::onSetOutputDevice);
    connect(proxy, &Proxy::setVolume, controller, &Controller::onSetVolume);
    connect(proxy, &Proxy::volume, controller, &Controller::onVolume);
    connect(proxy, &Proxy::setReverb, controller, &Controller::onSetReverb);
    connect(proxy, &Proxy::setPan, controller, &Controller::onSetPan);
    connect(proxy, &Proxy::setSfxPath, controller, &Controller::onSetSfxPath);
    connect(proxy, &Proxy::done, controller, &Controller::onDone);
    connect(proxy, &Proxy::waitUntilDone, controller, &Controller::onWaitUntilDone);
    connect(proxy, &Proxy::playsSameSfx, controller, &Controller::onPlaysSameSfx);
    connect(proxy, &Proxy::sfxData, controller, &Controller::onSfxData);
    connect(proxy, &Proxy::replaceSfxData, controller, &Controller::onReplaceSfxData);
    connect(proxy, &Proxy::fadeRequested, controller, &Controller::onFadeRequested);
    // Emitted after all the connections, so the player is requested only once the proxy's signals
    // have a receiver. The controller's createSfxPlayer then sets the promise to a value or an
    // exception; the true returned here says only that the request was sent.
    emit createSfxPlayer(id, std::move(sfx), std::move(playerCreated));
    return true;
}

void SfxPlayerConnectionMediator::onSoundEffectsChanged()
{
    emit soundEffectsChanged();
}

// The promise travels as a raw pointer and is set in the controller's slot, so it must stay alive
// until that slot has run.
void SfxPlayerConnectionMediator::onActiveSfxRepositoryRequested(std::promise<SfxRepository*>* repository)
{
    emit activeSfxRepositoryRequested(repository);
}

void SfxPlayerConnectionMediator::onFadeRequested(uint64_t id, double volume, unsigned duration)
{
    emit fadeRequested(id, volume, duration);
}

void SfxPlayerConnectionMediator::onPlayingSfx(uint64_t id, QString eventId)
{
    emit playingSfx(id, eventId);
}

void SfxPlayerConnectionMediator::onSetPosition(uint64_t id, double position)
{
    emit setPosition(id, position);
}

} // namespace vell::audio
