#pragma once

#include "sfx/ActiveAudioListModel.h"
#include "sfx/SfxDto.h"
#include "sfx/SfxFileInterface.h"
#include "sfx/SfxManifest.h"
#include "sfx/SfxPlayerControllerInterface.h"
#include "sfx/SfxPlayerImpl.h"
#include "sfx/SfxRepository.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vell::audio {

class SfxBackendWarmUp;

// Ends every run of the process's controller at the end of each application object.
void EndRunsAtApplicationEnd();

// The one controller of every sound-effect player of the process: it owns the
// players under their ids, the decoded files they read, the pool they play on, the
// list of playing effects, the shipped catalogue and the show's sound-effect events.
// Every player and file lives on the controller's thread, and the maps are only
// touched there: requests from other threads arrive through queued slots, and a
// reload of the show's events is queued to the controller's thread too.
class SfxPlayerControllerImpl : public QObject, public SfxPlayerControllerInterface {
    Q_OBJECT
public:
    // The first call makes the controller and takes the repository; later calls
    // leave their argument alone. A constructor that throws leaves no controller.
    static SfxPlayerControllerImpl& instance(std::unique_ptr<SfxRepository>& repository);
    // Process-wide player ids, from 1; 0 means no player.
    static uint64_t NewPlayerId();
    ~SfxPlayerControllerImpl() override;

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

public slots:
    void createSfxPlayer(uint64_t id, vell::audio::sfx::SfxDto sfx, std::shared_ptr<std::promise<void>> playerCreated);
    void onGetDuration(uint64_t id, std::shared_ptr<std::promise<float>> duration);
    void onVolume(uint64_t id, std::shared_ptr<std::promise<float>> volume);
    void onDone(uint64_t id, std::shared_ptr<std::promise<bool>> done);
    void onPlaysSameSfx(uint64_t id, vell::audio::sfx::SfxDto sfx, std::shared_ptr<std::promise<bool>> same);
    void onSfxData(uint64_t id, std::shared_ptr<std::promise<const vell::audio::sfx::SfxDto*>> sfx);
    void onSetOutputDevice(uint64_t id, const wchar_t* deviceId);
    void onSetVolume(uint64_t id, float volume);
    void onSetReverb(uint64_t id, float reverb);
    void onSetPan(uint64_t id, float pan);
    void onSetSfxPath(uint64_t id, std::string path);
    void onWaitUntilDone(uint64_t id);
    void onReplaceSfxData(uint64_t id, vell::audio::sfx::SfxDto sfx);
    void onPreloadCustomAudio(QString file);
    void onSfxFileRequested(std::string effectId, std::promise<const vell::audio::SfxFileInterface*>& sfxFile);
    void onIsReady();
    void onActiveRepositoryRequested(std::promise<vell::audio::SfxRepository*>* repository);
    void onActiveAudioListRequested(
        std::shared_ptr<std::promise<std::shared_ptr<vell::sfx::ActiveAudioListModel>>> list);
    // Queues a reload of the show's events, then the pruning of stale players and
    // files, to the controller's thread; returns at once.
    void onSoundEffectsChanged();

    void onPlaySfx(uint64_t id);
    void onStopSfx(uint64_t id, bool isUrgent);
    void onStopSfx(uint64_t id);
    void onFadeRequested(uint64_t id, double volume, unsigned duration);
    void onPlayerDone(QString eventId);
    void onProgress(double progress);
    void onIsPinnedChanged(uint64_t id, bool isPinned) const;
    void restart(uint64_t id);
    // An unknown id is ignored.
    void SetPosition(uint64_t id, double position) override;

signals:
    void sfxPlayerControllerImplCreated(vell::audio::SfxPlayerControllerImpl& controller);
    void sfxIsReady(QString effectId);
    void soundEffectError(QString priority, QString message, QString what);
    void playingSfx(uint64_t id, QString eventId);

private:
    friend void EndRunsAtApplicationEnd();

    explicit SfxPlayerControllerImpl(std::unique_ptr<SfxRepository>& repository);

    SfxPlayerImpl& player_(uint64_t id) const;
    SfxPlayerImpl& newPlayer_(uint64_t id, const sfx::SfxDto& sfx);
    void keepShippedFile_(const std::string& effectId, const std::string& path);
    SfxPlayerImpl& createCustomAudioPlayer(const CustomAudioParameters& parameters, uint64_t id);
    void reload_();
    void loadSfx();
    void loadEvent_(sfx::SfxDto sfx);
    void prunePlayers();
    // A user file that could not be decoded: reported with its path, its players and rows gone.
    void dropFailedFile_(const std::string& path, const SfxFileInterface* failed, const QString& priority,
                         const QString& message);
    // The row of a player that goes, whatever holds it (a pin, a restart).
    void dropRow_(uint64_t id);
    // Stops a player urgently; it, and the files given with it, are deleted once it is Done.
    void retire_(std::unique_ptr<SfxPlayerImpl> player);
    void reapRetired_();
    void addRow_(uint64_t id, const QString& name, double progress);
    // The row of a player whose run reported its end: it stops showing playing, or
    // leaves unless pinned, once the player has no run left.
    void endRowOnceDone_(uint64_t id);
    // Runs a request of a slot: a failure becomes soundEffectError, never an exception.
    void guarded_(const std::function<void()>& request) const;
    // Sets the answer, or what kept it from being found, in a question's promise.
    template <typename T, typename Answer>
    void answer_(const std::shared_ptr<std::promise<T>>& promise, Answer answer);

    std::unique_ptr<std::unordered_map<std::string, std::unique_ptr<SfxFileInterface>>> files_;
    std::unordered_map<uint64_t, std::unique_ptr<SfxPlayerImpl>> players_;
    std::unordered_map<std::string, uint64_t> eventIds_;
    vell::sfx::SfxManifest manifest_;
    std::shared_ptr<QThreadPool> playbackPool_;
    std::shared_ptr<vell::sfx::ActiveAudioListModel> activeAudioList_;
    std::unique_ptr<SfxRepository> repository_;
    std::vector<std::unique_ptr<SfxPlayerImpl>> retiredPlayers_;
    std::vector<std::unique_ptr<SfxFileInterface>> retiredFiles_;
    // Players whose row is to be looked at again.
    std::unordered_set<uint64_t> rowChecks_;
    QTimer reaper_;
    std::unique_ptr<SfxBackendWarmUp> warmUp_;
};

} // namespace vell::audio
