#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vell_audio {

// A song's whole audio, decoded to interleaved signed 16-bit little-endian PCM.
// Read-only once loaded, so any number of threads may read it at once.
class AudioSampleContent {
public:
    AudioSampleContent() = default;
    AudioSampleContent(std::string sourcePath, std::vector<uint8_t> pcm, uint8_t bitsPerChannel,
                       uint16_t channelCount, uint32_t sampleRateHz, uint32_t sampleCount);

    uint8_t GetBitsPerChannel() const { return bitsPerChannel_; }
    uint16_t GetChannelCount() const { return channelCount_; }
    uint32_t GetSampleRateHz() const { return sampleRateHz_; }
    // Frames.
    uint32_t GetSampleCount() const { return sampleCount_; }
    // Bytes per frame.
    uint8_t GetBytesPerSample() const;
    uint32_t GetAudioStartOffsetTicks() const { return 0; }

    // Copies up to *ioFrames frames from startFrame into dst; *ioFrames becomes
    // the frames copied. Returns the bytes copied.
    uint32_t Read(int64_t startFrame, int64_t* ioFrames, void* dst) const;

private:
    std::vector<uint8_t> pcm_;
    uint8_t bitsPerChannel_ = 0;
    uint16_t channelCount_ = 0;
    uint32_t sampleRateHz_ = 0;
    uint32_t sampleCount_ = 0;
    std::string sourcePath_;
};

} // namespace vell_audio
