/*
 * Bounds the memory and length of decoded Vorbis audio before decoding: one function estimates
 * bytes from the declared bitrate, the other gives a ceiling from the packet count.
 */
#include "PcmEstimate.h"

#include <vorbis/codec.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vell_audio {
namespace {

constexpr double kLargestEstimateBits = 4.0 * 1024 * 1024 * 1024 * 8;
constexpr int64_t kLargestFrameCount = std::numeric_limits<uint32_t>::max();

} // namespace

int64_t EstimatePcmBytes(int64_t dataBytes, const vorbis_info& info)
{
    // A fixed bitrate declares equal bounds; otherwise the nominal rate is the best guess.
    const long bitrate = info.bitrate_lower != 0 && info.bitrate_lower == info.bitrate_upper && info.bitrate_lower != -1
                             ? info.bitrate_lower
                             : info.bitrate_nominal;
    if (bitrate <= 0)
        return 0;
    const double bits =
        std::ceil(static_cast<double>(dataBytes) * 8.0 / bitrate * info.channels * static_cast<double>(info.rate) * 16);
    // The negated comparison also sends a NaN to the 0 return.
    if (!(bits <= kLargestEstimateBits))
        return 0;
    const int64_t estimatedBits = static_cast<int64_t>(bits);
    // 40000 bits lose their remainder of 7232 and gain 32768, which makes 65536 bits or 8192
    // bytes. An exact multiple also moves up a whole step.
    return (estimatedBits - estimatedBits % 32768 + 32768) / 8;
}

int64_t MostPcmFrames(int64_t packets, int longBlockFrames)
{
    const int64_t framesPerPacket = std::max(longBlockFrames, 0) / 2;
    if (packets <= 0)
        return 0;
    // Compared before multiplying: the product could overflow.
    if (framesPerPacket != 0 && packets > kLargestFrameCount / framesPerPacket)
        return kLargestFrameCount;
    return packets * framesPerPacket;
}

} // namespace vell_audio
