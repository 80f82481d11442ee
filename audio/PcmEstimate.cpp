#include "PcmEstimate.h"

#include <vorbis/codec.h>

#include <cmath>

namespace vell_audio {
namespace {

constexpr double kLargestEstimateBits = 4.0 * 1024 * 1024 * 1024 * 8;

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
    if (!(bits <= kLargestEstimateBits))
        return 0;
    const int64_t estimatedBits = static_cast<int64_t>(bits);
    return (estimatedBits - estimatedBits % 32768 + 32768) / 8;
}

} // namespace vell_audio
