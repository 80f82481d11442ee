#pragma once

#include "AudioSampleOutput.h"
#include "AudioSampleOutputQueue.h"

#include <mutex>

namespace vell_audio {

// The engine's output on a sound device: the transport and segment filling of
// AudioSampleOutput over AudioSampleOutputQueue, two gains turned into the
// device's level, and the choice of device. Only 16-bit stereo content is
// accepted.
class AudioSampleOutputImpl final : public AudioSampleOutput {
public:
    // Opens the default device (deviceUid is not used: SetOutputDeviceByUid
    // chooses another). Throws VELLAudioError for content that is not 16-bit
    // stereo and when the device cannot be opened.
    AudioSampleOutputImpl(const AudioSampleContent& content, AudioPlayerOutputInterface& player,
                          const char* deviceUid);
    ~AudioSampleOutputImpl() override;

    uint32_t GetSampleRateHz() const override;
    uint8_t GetChannelCount() const override;
    uint8_t GetBitsPerChannel() const override;
    uint8_t GetBytesPerSample() const override;

    using AudioSampleOutputInterface::GetVolume;
    using AudioSampleOutputInterface::SetVolume;
    bool SetVolume(double value, VolumeType type) override;
    double GetVolume(VolumeType type) override;
    // Stops a running output first; the new device is not started. Empty and
    // unknown ids mean the default device.
    void SetOutputDeviceByUid(const char* uid) override;

    AudioSampleOutputQueue& GetQueue() { return queue_; }

protected:
    int64_t GetElapsedSampleCountImpl() const override;
    void DoOutputEnqueueBuffer(VellAudioBuffer& segment) override;
    void DoOutputFillBuffers() override;
    void DoOutputPause() override;
    void DoOutputReset() override;
    void DoOutputStart() override;
    void StopAudioOutputQueue(bool wait) override;

private:
    friend class AudioSampleOutputQueue;

    AudioSampleOutputQueue queue_;
    std::mutex gainMutex_;
    float secondGain_ = 1.0f;
    float firstGain_ = 1.0f;
};

} // namespace vell_audio
