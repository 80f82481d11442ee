#pragma once

#include "sfx/ActiveAudioListModel.h"
#include "sfx/CustomAudioParameters.h"
#include "sfx/SfxDto.h"
#include "sfx/SfxPlayerInterface.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vell::audio {

// The controller of every sound-effect player of the process, as the exported
// facade and the outside show libraries see it. Players are addressed by their
// player id, by the event id of their request, or by a user file's request.
class SfxPlayerControllerInterface {
public:
    SfxPlayerControllerInterface() = default;
    virtual ~SfxPlayerControllerInterface() = default;

    virtual void play(const CustomAudioParameters& parameters) = 0;
    // The id of a started player; 0 after a logged failure.
    virtual uint64_t play(const std::string& eventId) = 0;
    virtual bool play(uint64_t id) = 0;
    virtual void stop(bool isUrgent) = 0;
    virtual void stop(const CustomAudioParameters& parameters) = 0;
    virtual void stop(const std::string& eventId) = 0;
    virtual void stop(uint64_t id) = 0;
    virtual void stop() = 0;
    virtual float GetDuration(uint64_t id) = 0;
    virtual void SetOutputDevice(uint64_t id, const wchar_t* deviceId) = 0;
    virtual void SetVolume(uint64_t id, float volume) = 0;
    virtual float Volume(uint64_t id) = 0;
    virtual void SetReverb(uint64_t id, float reverb) = 0;
    virtual void SetPan(uint64_t id, float pan) = 0;
    virtual void SetSfxPath(uint64_t id, const std::string& path) = 0;
    virtual bool Done(uint64_t id) = 0;
    virtual void WaitUntilDone(uint64_t id) = 0;
    virtual bool PlaysSameSfx(uint64_t id, const sfx::SfxDto& sfx) = 0;
    virtual std::optional<const sfx::SfxDto*> SfxData(uint64_t id) = 0;
    virtual std::optional<SfxPlayerInterface*> GetPlayer(const std::string& eventId) = 0;
    virtual std::optional<SfxPlayerInterface*> GetPlayer(uint64_t id) = 0;
    virtual void PreloadFile(const std::string& path) = 0;
    virtual void FadeTo(std::string eventId, float volume, float milliseconds) = 0;
    virtual std::shared_ptr<vell::sfx::ActiveAudioListModel> getActiveAudioList() = 0;
    virtual void SetPosition(uint64_t id, double fraction) = 0;
};

} // namespace vell::audio
