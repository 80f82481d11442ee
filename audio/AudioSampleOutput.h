#pragma once

#include "VellAudioBuffer.h"

#include "vell_audio/AudioPlayerOutputInterface.h"
#include "vell_audio/AudioSampleOutputInterface.h"

#include "kit/Flag.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace vell_audio {

// The platform-independent half of an output: the transport on a few state
// flags, and the filling of one segment at a time from the player, with
// silence at caesuras and at the end of the song, attacca, and recovery from
// failed reads. A platform subclass owns the device, the segments and the
// threads and implements the hooks. Frames are processed as 4 bytes: the
// subclass accepts only 16-bit stereo content.
class AudioSampleOutput : public AudioSampleOutputInterface {
public:
    ~AudioSampleOutput() override = default;

    void FillOutputBuffers() override;
    int64_t GetElapsedSampleCount() const override;
    bool GetOutputShouldRun() const override;
    void Pause() override;
    void ResetOutput() override;
    void Start() override;
    bool Stop(bool wait) override;
    kit::Flag& SetAndRetrieveSeekFlag() override;
    void PrepareForExit() override;
    bool GetOutputIsRunning() const override;
    bool IsCompatibleWithContent(const AudioSampleContent& content, std::string& message) const override;

protected:
    explicit AudioSampleOutput(AudioPlayerOutputInterface& player);

    // Frames played; may be negative.
    virtual int64_t GetElapsedSampleCountImpl() const = 0;
    // Queue a filled segment for playing.
    virtual void DoOutputEnqueueBuffer(VellAudioBuffer& segment) = 0;
    // Fill every segment through FillOutputBuffer.
    virtual void DoOutputFillBuffers() = 0;
    virtual void DoOutputPause() = 0;
    // Drop queued audio and rewind.
    virtual void DoOutputReset() = 0;
    virtual void DoOutputStart() = 0;
    virtual void StopAudioOutputQueue(bool wait) = 0;

    // Fills one segment; every failure is reported here and the caller goes on.
    void FillOutputBuffer(VellAudioBuffer& segment);
    // Called right after the device began to play.
    void OnActualPlaybackStart();
    // Called when the device has really stopped, by the one stop that marked
    // the output not running together with stopping the device.
    void OnActualPlaybackStop();
    void OnCaesura(VellAudioBuffer& segment, uint32_t frames);
    void ClearFlagsForErrorHandling();
    // The player's seek lock, which keeps the player's seeks and song changes
    // away from a segment being filled.
    std::recursive_mutex& GetPlayerSeekLock() { return player_.GetSeekLock(); }

    bool GetIsStopping() const;
    void SetIsStopping(bool value);
    bool GetNotifyOnStop() const;
    void SetNotifyOnStop(bool value);
    bool GetStopIsAsynchronous() const;
    void SetStopIsAsynchronous(bool value);
    bool IsResetting() const;
    void SetIsResetting(bool value);
    void SetOutputIsRunning(bool value);
    void SetOutputShouldRun(bool value);

private:
    // Sets third once first and second are not set by another thread, with
    // the three flags' mutexes held at that moment.
    static void AcquireFlag_(kit::Flag& first, kit::Flag& second, kit::Flag& third);

    bool GetIsBuffered() const;
    void SetIsBuffered(bool value);
    bool GetFillOutputBufferCannotRun_() const;
    void FillOutputBufferRecoverOnError_(VellAudioBuffer& segment);
    bool IncrementalReadSamplesRecoverOnError_(VellAudioBuffer& segment, uint32_t wanted, uint32_t& framesDone,
                                               uint32_t& bytesDone);
    // Whether to recover after a failed read: logs the failure either way.
    bool ReportFailedRead_(const std::string& failure, int64_t index, int line);
    bool Recover_(VellAudioBuffer& segment, uint32_t wanted, uint32_t& framesDone, uint32_t& bytesDone,
                  int64_t index);
    bool IncrementalReadSamples_(VellAudioBuffer& segment, uint32_t wanted, uint32_t& framesDone,
                                 uint32_t& bytesDone);
    // Zeros frames 4-byte frames from frame offset of segment; returns the bytes.
    static uint32_t WriteSilence_(VellAudioBuffer& segment, uint32_t offset, uint32_t frames);

    AudioPlayerOutputInterface& player_;
    mutable std::recursive_mutex stateLock_;
    bool outputIsRunning_ = false;
    bool isBuffered_ = false;
    bool isResetting_ = false;
    bool outputShouldRun_ = false;
    bool isStopping_ = false;
    bool notifyOnStop_ = true;
    bool stopIsAsynchronous_ = false;
    bool fillAllowed_ = false;
    kit::Flag startingFlag_{"audioSampleOutputStartingFlag"};
    kit::Flag stoppingFlag_{"audioSampleOutputStoppingFlag"};
    kit::Flag seekFlag_{"audioSampleOutputSeekFlag"};
    // Both are used under the player's seek lock.
    int32_t recoveryAttempts_ = 0;
    bool recoveryAlternate_ = false;
};

} // namespace vell_audio
