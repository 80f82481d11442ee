/*
 * Gives callers a player that holds a SfxPlayerProxy of its own and passes each call on to it.
 * Every call first goes through one check of the held pointer, so a missing proxy surfaces as a
 * SfxException instead of a null dereference. A factory function at the end hands out such a
 * player behind the interface.
 */
#include "sfx/SfxPlayer.h"

#include "sfx/SfxException.h"
#include "sfx/SfxPlayerProxy.h"

namespace vell::audio {

SfxPlayer::SfxPlayer(const sfx::SfxDto& sfx) : impl_(std::make_unique<SfxPlayerProxy>(sfx)) {}

SfxPlayerInterface& SfxPlayer::Checked_() const
{
    if (!impl_)
        throw SfxException("No SFX Implementation Available");
    return *impl_;
}

// The start position is not passed on: Play(0.5) reaches the proxy as Play(0.0).
void SfxPlayer::Play(double)
{
    Checked_().Play(0.0);
}

void SfxPlayer::Stop(bool isUrgent)
{
    Checked_().Stop(isUrgent);
}

void SfxPlayer::Stop()
{
    Checked_().Stop();
}

void SfxPlayer::SetOutputDevice(const wchar_t* deviceId)
{
    Checked_().SetOutputDevice(deviceId);
}

void SfxPlayer::SetVolume(float volume)
{
    Checked_().SetVolume(volume);
}

float SfxPlayer::Volume()
{
    return Checked_().Volume();
}

void SfxPlayer::SetReverb(float reverb)
{
    Checked_().SetReverb(reverb);
}

void SfxPlayer::SetPan(float pan)
{
    Checked_().SetPan(pan);
}

void SfxPlayer::SetSfxPath(const std::string& path)
{
    Checked_().SetSfxPath(path);
}

void SfxPlayer::ReplaceSfxData(const sfx::SfxDto& sfx)
{
    Checked_().ReplaceSfxData(sfx);
}

float SfxPlayer::GetDuration()
{
    return Checked_().GetDuration();
}

void SfxPlayer::FadeTo(float volume, unsigned milliseconds)
{
    Checked_().FadeTo(volume, milliseconds);
}

bool SfxPlayer::Done()
{
    return Checked_().Done();
}

void SfxPlayer::WaitUntilDone()
{
    Checked_().WaitUntilDone();
}

bool SfxPlayer::PlaysSameSfx(const sfx::SfxDto& sfx)
{
    return Checked_().PlaysSameSfx(sfx);
}

const sfx::SfxDto& SfxPlayer::SfxData() const
{
    return Checked_().SfxData();
}

namespace sfx {

// The caller owns the returned object and must delete it.
SfxPlayerInterface* GetSfxPlayer(const SfxDto& sfx)
{
    return new SfxPlayer(sfx);
}

} // namespace sfx

} // namespace vell::audio
