#pragma once

#include "sfx/SfxPlayerControllerInterface.h"
#include "sfx/SfxRepository.h"

#include <memory>

namespace vell::audio {

// The controller as outside show libraries reach it: every facade forwards to the
// one controller of the process, made by the first facade with its repository.
// Without a controller (its construction failed) every call does nothing and
// returns the empty value of its type.
class SfxPlayerController : public SfxPlayerControllerInterface {
public:
    SfxPlayerController();
    explicit SfxPlayerController(std::unique_ptr<SfxRepository>& repository);
    ~SfxPlayerController() override = default;

    void play(const CustomAudioParameters& parameters) override;
    uint64_t play(const std::string& eventId) override;
    bool play(uint64_t id) override;
    void stop(bool isUrgent) override;
    void stop(const CustomAudioParameters& parameters) override;
    void stop(const std::string& eventId) override;
    void stop(uint64_t id) override;
    void stop() override;
    float GetDuration(uint64_t id) override;
    void SetOutputDevice(uint64_t id, const wchar_t* deviceId) override;
    void SetVolume(uint64_t id, float volume) override;
    float Volume(uint64_t id) override;
    void SetReverb(uint64_t id, float reverb) override;
    void SetPan(uint64_t id, float pan) override;
    void SetSfxPath(uint64_t id, const std::string& path) override;
    bool Done(uint64_t id) override;
    void WaitUntilDone(uint64_t id) override;
    bool PlaysSameSfx(uint64_t id, const sfx::SfxDto& sfx) override;
    std::optional<const sfx::SfxDto*> SfxData(uint64_t id) override;
    std::optional<SfxPlayerInterface*> GetPlayer(const std::string& eventId) override;
    std::optional<SfxPlayerInterface*> GetPlayer(uint64_t id) override;
    void PreloadFile(const std::string& path) override;
    void FadeTo(std::string eventId, float volume, float milliseconds) override;
    std::shared_ptr<vell::sfx::ActiveAudioListModel> getActiveAudioList() override;
    void SetPosition(uint64_t id, double fraction) override;

private:
    // Not owned: the controller lives until the process ends.
    SfxPlayerControllerInterface* controller_ = nullptr;
};

} // namespace vell::audio
