#include "vell_audio/OggVorbisDecoder.h"

#include "LoggedStep.h"
#include "OggStreamLength.h"
#include "PcmEstimate.h"
#include "VorbisReadResult.h"

#include "vell_audio/OggVorbisContentError.h"
#include "vell_audio/OggVorbisDecodeError.h"

#include <vorbis/vorbisfile.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace vell_audio {
namespace {

// The most one ov_read is asked for.
constexpr size_t kReadBytes = 1048575;
// How much of the reserved PCM is opened (resized) at a time: well inside the cache.
constexpr size_t kOpenBytes = 256 * 1024;
// The largest frame of any link (255 channels of 16 bits): a read is given room for
// at least one, so that a later link with more channels reads, and is refused as a
// change of format, instead of failing for want of room.
constexpr size_t kLargestFrameBytes = 255 * 2;

// Reservations beyond this are not made: decoding grows the buffer anyway.
constexpr int64_t kLargestReservation = int64_t{4} * 1024 * 1024 * 1024;

// vorbisfile's read callback over a ReadBuffer: the bytes copied, 0 at and
// after the end (the callback's result is unsigned, so it cannot signal -1).
size_t ReadFromBuffer(void* destination, size_t size, size_t count, void* source)
{
    auto* buffer = static_cast<ReadBuffer*>(source);
    const int64_t remaining = buffer->size - buffer->position;
    if (remaining <= 0)
        return 0;
    const size_t bytes = std::min(static_cast<size_t>(remaining), size * count);
    std::memcpy(destination, buffer->data + buffer->position, bytes);
    buffer->position += static_cast<int64_t>(bytes);
    return bytes;
}

// A song's PCM fills tens of megabytes of fresh memory once: large pages spare
// the first write of every 4 KiB page a fault, which costs more than the
// decoding of it on some machines. Only a hint: a system without them ignores it.
void AdviseLargePages(uint8_t* data, size_t bytes)
{
    constexpr uintptr_t kLargePage = 2 * 1024 * 1024;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kLargePage - 1);
    if (data != nullptr && end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

std::string FormatText(int channels, long rate)
{
    return std::to_string(channels) + (channels == 1 ? " channel at " : " channels at ") + std::to_string(rate) +
           " Hz";
}

} // namespace

void OggVorbisDecoder::VorbisFileDeleter::operator()(OggVorbis_File* file) const
{
    ov_clear(file);
    delete file;
}

OggVorbisDecoder::OggVorbisDecoder(const uint8_t* data, int64_t size)
    : vorbisFile_(new OggVorbis_File{}), readBuffer_(new ReadBuffer{data, size, 0})
{
    // Only a read function: the stream is read once from start to end and
    // never seeked, which is all whole-file decoding needs.
    const ov_callbacks callbacks{ReadFromBuffer, nullptr, nullptr, nullptr};
    LoggedStep open(__FILE_NAME__, __LINE__, "opening Ogg Vorbis stream");
    open.Check<OggVorbisDecodeError>(ov_open_callbacks(readBuffer_.get(), vorbisFile_.get(), nullptr, 0, callbacks));

    vorbis_info* info = ov_info(vorbisFile_.get(), -1);
    channelCount_ = static_cast<uint16_t>(info->channels);
    sampleRateHz_ = static_cast<uint32_t>(info->rate);
    bitsPerChannel_ = TargetPCMBitsPerChannel_;
    // The declared length is checked against what the bytes can hold before any
    // arithmetic on it: a hostile last page may declare any 63-bit count. Every packet
    // costs at least a byte and its lacing value, whether or not it survived.
    const int longBlockFrames = vorbis_info_blocksize(info, 1);
    const int64_t mostFrames = MostPcmFrames(size / 2, longBlockFrames);
    const int64_t declaredFrames = DeclaredPcmFrames(data, size);
    if (declaredFrames > mostFrames)
        throw OggVorbisContentError("the stream declares " + std::to_string(declaredFrames) + " frames, more than its " +
                                    std::to_string(size) + " bytes can hold (at most " + std::to_string(mostFrames) +
                                    ")");
    // A variable bitrate often lies below the declared one, so the estimate
    // alone would be too small; where the stream declares its length the
    // PCM is reserved whole, and decoding never moves it. Neither a header's
    // bitrate nor its length may reserve more than the packets that are there can
    // decode to; a stream that lost packets grows its buffer at the end instead.
    const int64_t frameBytes = int64_t{2} * channelCount_;
    const int64_t declaredBytes = declaredFrames * frameBytes;
    const int64_t packetFrames = MostPcmFrames(CountOggPackets(data, size), longBlockFrames);
    estimatedPcmBytes_ = std::min({std::max(EstimatePcmBytes(size, *info), declaredBytes), packetFrames * frameBytes,
                                   kLargestReservation});
}

OggVorbisDecoder::OggVorbisDecoder(OggVorbisDecoder&&) noexcept = default;
OggVorbisDecoder& OggVorbisDecoder::operator=(OggVorbisDecoder&&) noexcept = default;
OggVorbisDecoder::~OggVorbisDecoder() = default;

std::vector<uint8_t> OggVorbisDecoder::Decode()
{
    std::vector<uint8_t> pcm;
    pcm.reserve(static_cast<size_t>(estimatedPcmBytes_));
    AdviseLargePages(pcm.data(), pcm.capacity());
    bitsPerChannel_ = TargetPCMBitsPerChannel_;
    // A stream longer than its reservation is read here past the end and appended.
    std::vector<uint8_t> overflow;
    uint64_t written = 0;
    // Joined streams (links) report a hole at each join: a hole is held back until the
    // next read shows whether a new link followed it or audio was lost.
    bool heldHole = false;
    int link = 0;
    for (;;) {
        // The samples are decoded where they stay. The reservation is opened a piece at a
        // time, so that the zeros the resize writes are still in the cache when the
        // samples replace them.
        const size_t open = std::min(pcm.capacity(), static_cast<size_t>(written) + kOpenBytes);
        if (open > pcm.size())
            pcm.resize(open);
        const size_t room = pcm.size() - written;
        const bool inPlace = room >= kLargestFrameBytes;
        if (!inPlace)
            overflow.resize(kReadBytes);
        uint8_t* const target = inPlace ? pcm.data() + written : overflow.data();
        const int length = static_cast<int>(inPlace ? std::min(room, kReadBytes) : kReadBytes);
        int bitstream = 0;
        const long result = ov_read(vorbisFile_.get(), reinterpret_cast<char*>(target), length, 0, 2, 1, &bitstream);
        if (result == OV_HOLE) {
            heldHole = true;
            continue;
        }
        if (result > 0) {
            // Checked at every read: a first link whose audio is lost entirely leaves
            // the next one's data under the first one's header.
            CheckFormat_(written);
            if (bitstream != link) {
                link = bitstream;
                heldHole = false;
            }
        }
        if (heldHole) {
            uint64_t unchanged = written;
            ApplyVorbisReadResult(OV_HOLE, unchanged);
            heldHole = false;
        }
        const uint64_t before = written;
        if (!ApplyVorbisReadResult(result, written))
            break;
        if (!inPlace) {
            pcm.resize(static_cast<size_t>(before));
            pcm.insert(pcm.end(), overflow.begin(), overflow.begin() + static_cast<std::ptrdiff_t>(written - before));
        }
    }
    pcm.resize(static_cast<size_t>(written));
    const uint64_t frames = written / (2u * channelCount_);
    if (frames > std::numeric_limits<uint32_t>::max())
        throw OggVorbisContentError("the stream decodes to " + std::to_string(frames) + " frames, more than " +
                                    std::to_string(std::numeric_limits<uint32_t>::max()));
    sampleCount_ = static_cast<uint32_t>(frames);
    return pcm;
}

void OggVorbisDecoder::CheckFormat_(uint64_t writtenBytes) const
{
    const vorbis_info* info = ov_info(vorbisFile_.get(), -1);
    if (info->channels == channelCount_ && static_cast<uint32_t>(info->rate) == sampleRateHz_)
        return;
    const uint64_t frame = writtenBytes / (2u * channelCount_);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", static_cast<double>(frame) / sampleRateHz_);
    throw OggVorbisContentError("the stream changes from " + FormatText(channelCount_, sampleRateHz_) + " to " +
                                FormatText(info->channels, info->rate) + " at frame " + std::to_string(frame) + " (" +
                                seconds + " s)");
}

} // namespace vell_audio
