#pragma once

#include "sfx/SfxDto.h"
#include "sfx/SfxPlayerInterface.h"

#include <QObject>

#include <cstdint>
#include <future>
#include <memory>
#include <string>

namespace vell::audio {

// A player usable from any thread: every call becomes a signal to the controller's
// thread with the player id, and a question waits for the controller's answer. The
// constructor waits until the controller has made the real player and throws what
// kept it from doing so. Deleting a proxy leaves its real player in the controller.
class SfxPlayerProxy : public QObject, public SfxPlayerInterface {
    Q_OBJECT
public:
    explicit SfxPlayerProxy(sfx::SfxDto sfx, QObject* parent = nullptr);

    uint64_t Id() const { return id_; }

    // The controller decides where the player starts.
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
    // Asks Done every 100 ms from the calling thread: the controller's thread never waits.
    void WaitUntilDone() override;
    bool PlaysSameSfx(const sfx::SfxDto& sfx) override;
    const sfx::SfxDto& SfxData() const override;

signals:
    void createSfxPlayerImpl(vell::audio::SfxPlayerProxy* proxy, uint64_t id, vell::audio::sfx::SfxDto sfx,
                             std::shared_ptr<std::promise<void>> playerCreated);
    void playSfx(uint64_t id);
    void stopSfx(uint64_t id, bool isUrgent = false);
    void getDuration(uint64_t id, std::shared_ptr<std::promise<float>> duration);
    void setOutputDevice(uint64_t id, const wchar_t* deviceId);
    void setVolume(uint64_t id, float volume);
    void volume(uint64_t id, std::shared_ptr<std::promise<float>> volume);
    void setReverb(uint64_t id, float reverb);
    void setPan(uint64_t id, float pan);
    void setSfxPath(uint64_t id, std::string path);
    void done(uint64_t id, std::shared_ptr<std::promise<bool>> done);
    void waitUntilDone(uint64_t id);
    void playsSameSfx(uint64_t id, vell::audio::sfx::SfxDto sfx, std::shared_ptr<std::promise<bool>> same);
    void sfxData(uint64_t id, std::shared_ptr<std::promise<const vell::audio::sfx::SfxDto*>> sfx) const;
    void replaceSfxData(uint64_t id, vell::audio::sfx::SfxDto sfx);
    void fadeRequested(uint64_t id, double volume, unsigned duration);

private:
    template <typename T, typename Signal>
    T ask_(Signal signal) const;

    uint64_t id_;
};

} // namespace vell::audio
