#pragma once

#include <cstdint>
#include <vector>

namespace vell_audio {

// Decodes one encoded stream to PCM. Never deleted through this interface.
class AudioDecoder {
public:
    virtual uint8_t BitsPerChannel() = 0;
    virtual uint16_t ChannelCount() = 0;
    virtual std::vector<uint8_t> Decode() = 0;
    virtual uint32_t SampleRateHz() = 0;
    // Frames; known once decoded.
    virtual uint32_t SampleCount() = 0;

protected:
    ~AudioDecoder() = default;
};

} // namespace vell_audio
