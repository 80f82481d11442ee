#pragma once

#include "vell_audio/VolumeType.h"

#include "kit/Flag.h"

#include <cstdint>
#include <string>

namespace vell_audio {

class AudioSampleContent;

// The output as the player sees it: transport, elapsed frames, volume, the
// device and the format.
class AudioSampleOutputInterface {
public:
    virtual ~AudioSampleOutputInterface() = default;

    // Primes every output segment with audio.
    virtual void FillOutputBuffers() = 0;
    // Frames played since the output was last reset; never negative.
    virtual int64_t GetElapsedSampleCount() const = 0;
    virtual uint32_t GetSampleRateHz() const = 0;
    virtual bool GetOutputShouldRun() const = 0;
    virtual void Pause() = 0;
    // Drops everything queued and rewinds the device buffer.
    virtual void ResetOutput() = 0;
    virtual void Start() = 0;
    // With wait, returns only after the device has stopped; true when the
    // output is not running afterwards.
    virtual bool Stop(bool wait) = 0;
    // Waits until no start or stop is in progress, sets the seek flag and
    // returns it; the caller clears it when its seek is done.
    virtual kit::Flag& SetAndRetrieveSeekFlag() = 0;
    // No more filling; the output will not run again.
    virtual void PrepareForExit() = 0;
    virtual bool SetVolume(double value, VolumeType type);
    virtual bool SetVolume(double value);
    virtual double GetVolume(VolumeType type);
    virtual double GetVolume();
    virtual void SetOutputDeviceByUid(const char* uid);
    // The device is really playing.
    virtual bool GetOutputIsRunning() const = 0;
    virtual bool IsCompatibleWithContent(const AudioSampleContent& content, std::string& message) const = 0;
    virtual uint8_t GetChannelCount() const = 0;
    virtual uint8_t GetBitsPerChannel() const = 0;
    // Bytes per frame.
    virtual uint8_t GetBytesPerSample() const = 0;
};

} // namespace vell_audio
