/*
 * Forwards player calls as Qt signals that carry the id drawn at construction, so no player object
 * is touched here. The constructor registers the proxy with the mediator and blocks until that is
 * acknowledged, so later signals come after registration. Commands emit and expect no answer,
 * while queries go through ask_, which hands out a promise and blocks the caller until it is
 * fulfilled.
 */
#include "sfx/SfxPlayerProxy.h"

#include "sfx/SfxPlayerConnectionMediator.h"
#include "sfx/SfxPlayerControllerImpl.h"

#include <QThread>

namespace vell::audio {

SfxPlayerProxy::SfxPlayerProxy(sfx::SfxDto sfx, QObject* parent)
    : QObject(parent), id_(SfxPlayerControllerImpl::NewPlayerId())
{
    auto& mediator = SfxPlayerConnectionMediator::instance();
    auto created = std::make_shared<std::promise<void>>();
    auto future = created->get_future();
    // Must precede the emit: without a receiver nobody would fulfil the promise, and the wait
    // below would never end.
    connect(this, &SfxPlayerProxy::createSfxPlayerImpl, &mediator,
            &SfxPlayerConnectionMediator::registerSfxPlayerProxy);
    emit createSfxPlayerImpl(this, id_, std::move(sfx), created);
    future.get();
}

template <typename T, typename Signal>
T SfxPlayerProxy::ask_(Signal signal) const
{
    // Shared because a promise can't be copied, while signal arguments may be. This frame keeps
    // its own reference, so a dropped question blocks for ever instead of throwing broken_promise.
    auto answer = std::make_shared<std::promise<T>>();
    auto future = answer->get_future();
    signal(answer);
    return future.get();
}

void SfxPlayerProxy::Play(double)
{
    emit playSfx(id_);
}

void SfxPlayerProxy::Stop(bool isUrgent)
{
    emit stopSfx(id_, isUrgent);
}

void SfxPlayerProxy::Stop()
{
    emit stopSfx(id_, false);
}

void SfxPlayerProxy::SetOutputDevice(const wchar_t* deviceId)
{
    emit setOutputDevice(id_, deviceId);
}

void SfxPlayerProxy::SetVolume(float volume)
{
    emit setVolume(id_, volume);
}

float SfxPlayerProxy::Volume()
{
    return ask_<float>([this](auto answer) { emit volume(id_, answer); });
}

void SfxPlayerProxy::SetReverb(float reverb)
{
    emit setReverb(id_, reverb);
}

void SfxPlayerProxy::SetPan(float pan)
{
    emit setPan(id_, pan);
}

void SfxPlayerProxy::SetSfxPath(const std::string& path)
{
    emit setSfxPath(id_, path);
}

void SfxPlayerProxy::ReplaceSfxData(const sfx::SfxDto& sfx)
{
    emit replaceSfxData(id_, sfx);
}

float SfxPlayerProxy::GetDuration()
{
    return ask_<float>([this](auto answer) { emit getDuration(id_, answer); });
}

void SfxPlayerProxy::FadeTo(float volume, unsigned milliseconds)
{
    emit fadeRequested(id_, static_cast<double>(volume), milliseconds);
}

bool SfxPlayerProxy::Done()
{
    return ask_<bool>([this](auto answer) { emit done(id_, answer); });
}

void SfxPlayerProxy::WaitUntilDone()
{
    // Each check is a full round trip through ask_, and the end may be noticed about 100 ms late.
    while (!Done())
        QThread::msleep(100);
}

bool SfxPlayerProxy::PlaysSameSfx(const sfx::SfxDto& sfx)
{
    return ask_<bool>([this, &sfx](auto answer) { emit playsSameSfx(id_, sfx, answer); });
}

const sfx::SfxDto& SfxPlayerProxy::SfxData() const
{
    // Only a pointer crosses over, so the reference is valid just as long as the object the
    // answering side pointed to.
    return *ask_<const sfx::SfxDto*>([this](auto answer) { emit sfxData(id_, answer); });
}

} // namespace vell::audio
