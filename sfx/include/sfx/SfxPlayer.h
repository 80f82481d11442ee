#pragma once

#include "sfx/SfxDto.h"
#include "sfx/SfxPlayerInterface.h"

#include <memory>
#include <string>

namespace vell::audio {

// A player as outside show libraries hold it: it forwards to a proxy of its own, so
// it may be used from any thread, and always plays from the start. A moved-from
// player throws SfxException "No SFX Implementation Available" from every call.
// Deleting it leaves the real player with the controller.
class SfxPlayer : public SfxPlayerInterface {
public:
    explicit SfxPlayer(const sfx::SfxDto& sfx);
    SfxPlayer(SfxPlayer&& other) noexcept = default;
    SfxPlayer& operator=(SfxPlayer&& other) noexcept = default;
    SfxPlayer(const SfxPlayer&) = delete;
    SfxPlayer& operator=(const SfxPlayer&) = delete;
    ~SfxPlayer() override = default;

    void Play(double startFraction) override;
    void Stop(bool isUrgent) override;
    void Stop() override;
    void SetOutputDevice(const wchar_t* deviceId) override;
    void SetVolume(float volume) override;
    float Volume() override;
    void SetReverb(float reverb) override;
    void SetPan(float pan) override;
    void SetSfxPath(const std::string& path) override;
    void ReplaceSfxData(const sfx::SfxDto& sfx) override;
    float GetDuration() override;
    void FadeTo(float volume, unsigned milliseconds) override;
    bool Done() override;
    void WaitUntilDone() override;
    bool PlaysSameSfx(const sfx::SfxDto& sfx) override;
    const sfx::SfxDto& SfxData() const override;

private:
    SfxPlayerInterface& Checked_() const;

    std::unique_ptr<SfxPlayerInterface> impl_;
};

namespace sfx {

// A new player for the request, with a player id of its own; the caller owns it.
SfxPlayerInterface* GetSfxPlayer(const SfxDto& sfx);

} // namespace sfx

} // namespace vell::audio
