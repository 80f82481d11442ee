#pragma once

#include "Backend.h"
#include "PacedDevice.h"
#include "UnderrunCounter.h"

#include <poll.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

typedef struct _snd_pcm snd_pcm_t;

namespace pcm {

// An ALSA playback PCM, written period by period whenever it has room for
// one: opened non-blocking, it is waited for on its own descriptors and an
// event descriptor for Wake. Underruns are counted: those ALSA reports and
// those where the device is found empty while it runs (a sound server may
// refill a stream that ran dry without reporting it), by its room or by the
// clock passing the time its last frame was due to be heard, or by its rooms
// coming later for good than its time line had them (silence put in).
class AlsaBackend final : public Backend, public PacedDevice {
public:
    // Opens the PCM; a negative ALSA code when it cannot be opened.
    static Result Open(const std::string& name, std::unique_ptr<AlsaBackend>& out);

    ~AlsaBackend() override;

    Result Configure(const Format& format) override;
    Result Start() override;
    Result Stop() override;
    Result Write(const int16_t* frames, uint32_t count) override;
    Result Close() override;
    Underruns GetUnderruns() const override { return underruns_.Get(); }
    void SetSourceResting(bool resting) override { underruns_.SetSounding(!resting); }
    int64_t RenderLead() const override;

    int64_t Now() const override;
    uint32_t Rate() const override { return rate_; }
    uint32_t PeriodFrames() const override { return periodFrames_; }
    uint32_t BufferFrames() const override { return bufferFrames_; }
    Room WaitForRoom() override;
    bool CanRest() const override { return true; }
    bool SleepUntil(int64_t time) override;
    void Wake() override;
    void ReportSilencePutIn(int64_t nanoseconds) override;

private:
    AlsaBackend(const std::string& name, snd_pcm_t* handle, int wakeFd, std::vector<pollfd> fds);

    // Recovers from an xrun reported as error; false when that fails.
    bool Recover_(int error);
    // Counts an underrun found now; its silence is estimated from the last write.
    void RecordUnderrun_();
    // Waits for the PCM's descriptors, or also for Wake when wakeable; false when woken.
    bool Poll_(bool wakeable);
    // Clears the wake-ups Wake left (one read takes them all).
    void TakeWake_();

    // Guards the PCM between the consumer's waits and Configure or Close from
    // another thread; never held during a wait.
    mutable std::mutex pcmMutex_;
    snd_pcm_t* handle_;
    int wakeFd_;
    UnderrunCounter underruns_;
    uint32_t channels_ = 2;
    uint32_t rate_ = 44100;
    uint32_t periodFrames_ = 441;
    uint32_t bufferFrames_ = 1764;
    // The PCM's descriptors, then the wake-up event's.
    std::vector<pollfd> fds_;
    // Consumer thread only.
    uint64_t written_ = 0;
    bool clockChecked_ = false;
    bool hasClock_ = true;
    bool foundEmpty_ = false;
    bool restarted_ = false;
    // The device has made room by playing since it started (or restarted).
    bool playing_ = false;
    // When the device holds its last written frame's sound, by the last write.
    int64_t drainsAt_ = 0;
};

}  // namespace pcm
