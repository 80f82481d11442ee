#pragma once

#include "sfx/SfxDto.h"
#include "sfx/SfxFileInterface.h"
#include "sfx/SfxPlayerInterface.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>

namespace vell::audio {

class SfxRunControl;

// Plays one sound effect on the system's default output. The player does no work
// on its own thread: each playback (a run) is one task on the playback pool that
// builds a stream and a sink, runs an event loop until the sink stops and tears
// both down again. Fades run on the playback pool, stops on the stop pool.
// Requests reach the runs through the signals below, which each run connects to
// its handlers for as long as it lasts; what a run does in answer (its fade-in, a
// fade, the work of a stop) is done for that run alone. A player must not be
// destroyed while it is not Done.
class SfxPlayerImpl : public QObject, public SfxPlayerInterface {
    Q_OBJECT
public:
    using VolumeType = float;
    using FadeType = unsigned int;

    SfxPlayerImpl(sfx::SfxDto sfx, std::shared_ptr<QThreadPool> playbackPool, std::shared_ptr<QThreadPool> stopPool,
                  QObject* parent = nullptr);
    // Waits for the fade and stop tasks still referring to the player.
    ~SfxPlayerImpl() override;

    void Play(double startFraction) override;
    void Stop(bool isUrgent) override;
    void Stop() override;
    // Only checks that the system has an audio output: every run plays on the default one.
    void SetOutputDevice(const wchar_t* deviceId) override;
    void SetVolume(float volume) override;
    float Volume() override;
    void SetReverb(float reverb) override;
    void SetPan(float pan) override;
    void SetSfxPath(const std::string& path) override;
    // Everything but the active intervals.
    void ReplaceSfxData(const sfx::SfxDto& sfx) override;
    // The file's length in seconds; -1 without a file.
    float GetDuration() override;
    void FadeTo(float volume, unsigned milliseconds) override;
    bool Done() override;
    void WaitUntilDone() override;
    bool PlaysSameSfx(const sfx::SfxDto& sfx) override;
    const sfx::SfxDto& SfxData() const override;

    // The decoded effect; not owned.
    void SetFile(const SfxFileInterface* file);
    const SfxFileInterface* File() const { return file_; }
    void SetPosition(double fraction);
    void Restart();

signals:
    void cancelSfx(bool isUrgent);
    void sfxFinished(QString eventId);
    void sfxFileRequested(std::string effectId, std::promise<const vell::audio::SfxFileInterface*>& sfxFile);
    void fadeRequested(VolumeType volume, FadeType duration, bool stopAfterFade = false);
    void fadeSuspensionRequested();
    void fadeResumeRequested();
    void fadeCancellationRequested();
    // After every read of the run's stream, emitted on the player's own thread.
    void progress(double progress);
    void restartRequested();
    void jumpToPosition(double position);

private:
    // What a run was asked before it could hear the requests: stops counts the stops made
    // when Play was called (one made since ends the run before it sounds), positions the
    // moves (the last one made since is where the run starts).
    struct RequestsAtPlay {
        uint64_t stops = 0;
        uint64_t positions = 0;
    };
    void StartPlayer(const std::shared_ptr<sfx::SfxDto>& request, const SfxFileInterface* file, double startFraction,
                     RequestsAtPlay atPlay);
    void Run_(const std::shared_ptr<sfx::SfxDto>& request, const SfxFileInterface* file, double startFraction,
              RequestsAtPlay atPlay);
    void StartFade_(const std::shared_ptr<SfxRunControl>& control, const QString& eventId, float volume,
                    unsigned milliseconds, bool stopAfterFade);
    void FadeTo_(std::weak_ptr<SfxRunControl> control, std::shared_ptr<std::atomic<bool>> canceled, const QString& eventId,
                 float target, unsigned milliseconds, bool stopAfterFade);
    void StartStop_(const std::shared_ptr<SfxRunControl>& control, const std::shared_ptr<sfx::SfxDto>& request,
                    bool isUrgent);
    // Runs a task on a pool; the destructor waits for every such task.
    template <typename Task>
    void Submit_(QThreadPool& pool, Task task);

    std::atomic<uint16_t> runCount_{0};
    // Every Stop counts here before it is signalled to the runs that listen.
    std::atomic<uint64_t> stops_{0};
    // The last position asked for and how many were asked; a run starting its stream reads
    // them and connects to later requests under the same lock, so that none is lost.
    std::mutex positionLock_;
    double position_ = 0.0;
    uint64_t positions_ = 0;
    std::atomic<int> tasks_{0};
    std::shared_ptr<sfx::SfxDto> request_;
    std::shared_ptr<QThreadPool> playbackPool_;
    std::shared_ptr<QThreadPool> stopPool_;
    const SfxFileInterface* file_ = nullptr;
};

} // namespace vell::audio
