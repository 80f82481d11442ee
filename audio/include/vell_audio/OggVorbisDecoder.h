#pragma once

#include "vell_audio/AudioDecoder.h"
#include "vell_audio/ReadBuffer.h"

#include <cstdint>
#include <memory>
#include <vector>

struct OggVorbis_File;

namespace vell_audio {

// Decodes a whole Ogg Vorbis stream held in memory to interleaved signed
// 16-bit little-endian PCM. The caller's bytes must stay valid until Decode
// has returned.
class OggVorbisDecoder : public AudioDecoder {
public:
    // Opens the stream; throws OggVorbisDecodeError when it cannot, and
    // OggVorbisContentError when it declares more audio than its bytes can hold.
    OggVorbisDecoder(const uint8_t* data, int64_t size);
    OggVorbisDecoder(OggVorbisDecoder&&) noexcept;
    OggVorbisDecoder& operator=(OggVorbisDecoder&&) noexcept;
    ~OggVorbisDecoder();

    uint8_t BitsPerChannel() override { return bitsPerChannel_; }
    uint16_t ChannelCount() override { return channelCount_; }
    // Throws OggVorbisDecodeError for a stream that breaks off in a way that
    // cannot be decoded past, OggVorbisContentError for one whose format changes
    // part-way (joined streams of one format decode as one).
    std::vector<uint8_t> Decode() override;
    uint32_t SampleRateHz() override { return sampleRateHz_; }
    uint32_t SampleCount() override { return sampleCount_; }

private:
    struct VorbisFileDeleter {
        void operator()(OggVorbis_File* file) const;
    };

    static constexpr uint8_t TargetPCMBitsPerChannel_ = 16;

    // The audio being decoded must keep the format of the stream's first header, also
    // in later links of joined streams; writtenBytes places a change in the error.
    void CheckFormat_(uint64_t writtenBytes) const;

    uint8_t bitsPerChannel_ = TargetPCMBitsPerChannel_;
    uint16_t channelCount_ = 0;
    uint32_t sampleRateHz_ = 0;
    uint32_t sampleCount_ = 0;
    int64_t estimatedPcmBytes_ = 0;
    std::unique_ptr<OggVorbis_File, VorbisFileDeleter> vorbisFile_;
    std::unique_ptr<ReadBuffer> readBuffer_;
};

} // namespace vell_audio
