#include "vell_audio/AudioSampleContent.h"

#include <cstring>

namespace vell_audio {

AudioSampleContent::AudioSampleContent(std::string sourcePath, std::vector<uint8_t> pcm, uint8_t bitsPerChannel,
                                       uint16_t channelCount, uint32_t sampleRateHz, uint32_t sampleCount)
    : pcm_(std::move(pcm)),
      bitsPerChannel_(bitsPerChannel),
      channelCount_(channelCount),
      sampleRateHz_(sampleRateHz),
      sampleCount_(sampleCount),
      sourcePath_(std::move(sourcePath))
{
}

uint8_t AudioSampleContent::GetBytesPerSample() const
{
    return static_cast<uint8_t>(bitsPerChannel_ / 8 * channelCount_);
}

uint32_t AudioSampleContent::Read(int64_t startFrame, int64_t* ioFrames, void* dst) const
{
    // A start or count below zero reads nothing rather than memory before the song.
    if (startFrame < 0 || startFrame >= sampleCount_ || *ioFrames <= 0) {
        *ioFrames = 0;
        return 0;
    }
    if (*ioFrames > sampleCount_ - startFrame)
        *ioFrames = sampleCount_ - startFrame;
    // 64-bit offsets: a long song's byte offset does not fit 32 bits.
    const uint64_t frameBytes = GetBytesPerSample();
    const uint64_t bytes = static_cast<uint64_t>(*ioFrames) * frameBytes;
    std::memcpy(dst, pcm_.data() + static_cast<uint64_t>(startFrame) * frameBytes, bytes);
    return static_cast<uint32_t>(bytes);
}

} // namespace vell_audio
