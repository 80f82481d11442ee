/*
 * Abstract contract that lets callers drive a player without knowing whether it does the work
 * itself or relays each call to another thread.
 */
#pragma once

#include "sfx/SfxDto.h"

#include <string>

namespace vell::audio {

// One sound-effect player, as the controller, the cross-thread proxies and the
// exported facade offer it.
class SfxPlayerInterface {
public:
    virtual void Play(double startFraction) = 0;
    virtual void Stop(bool isUrgent) = 0;
    virtual void Stop() = 0;
    virtual void SetOutputDevice(const wchar_t* deviceId) = 0;
    virtual void SetVolume(float volume) = 0;
    virtual float Volume() = 0;
    virtual void SetReverb(float reverb) = 0;
    virtual void SetPan(float pan) = 0;
    virtual void SetSfxPath(const std::string& path) = 0;
    virtual void ReplaceSfxData(const sfx::SfxDto& sfx) = 0;
    virtual float GetDuration() = 0;
    virtual void FadeTo(float volume, unsigned milliseconds) = 0;
    // Virtual, so that deleting through this interface runs the implementation's destructor.
    virtual ~SfxPlayerInterface() = default;
    virtual bool Done() = 0;
    virtual void WaitUntilDone() = 0;
    virtual bool PlaysSameSfx(const sfx::SfxDto& sfx) = 0;
    // Hands out a reference, so the implementation must keep the data alive after the call
    // returns.
    virtual const sfx::SfxDto& SfxData() const = 0;
};

} // namespace vell::audio
