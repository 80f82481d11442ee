#include "VolumeLevel.h"

#include <algorithm>
#include <cmath>

namespace vell_audio {
namespace {

constexpr double kSilentLevel = -10000;
// Any positive level is refused; the bound keeps an infinite gain a number.
constexpr double kHighestLevel = 10000;

} // namespace

int32_t VolumeLevel(float gain)
{
    if (!(gain > 0))
        return static_cast<int32_t>(kSilentLevel);
    const double level = std::trunc(std::log10(static_cast<double>(gain)) * 20 * 100);
    return static_cast<int32_t>(std::clamp(level, kSilentLevel, kHighestLevel));
}

} // namespace vell_audio
