/*
 * Turns interleaved 16-bit stereo samples into one RMS level per channel and window, then searches
 * that list for sound. Levels runs first; the other functions read its result and share one
 * threshold, so they agree on what is heard.
 */
#include "SinkLevels.h"

#include <cmath>

namespace sfx_test {
namespace {

constexpr size_t kWindowFrames = 441;
constexpr double kAudibleDb = -40.0;

double Db(double sumOfSquares, size_t count)
{
    // Full scale becomes 1.0: a constant 16384 gives 0.5, about -6 dB. Zero has no logarithm,
    // hence the -200 floor.
    const double rms = std::sqrt(sumOfSquares / static_cast<double>(count)) / 32768.0;
    return rms > 0 ? 20.0 * std::log10(rms) : -200.0;
}

} // namespace

std::vector<Level> Levels(const std::vector<int16_t>& stereo)
{
    std::vector<Level> levels;
    const size_t frames = stereo.size() / 2;
    // A tail shorter than a window is dropped: 1000 frames give two levels.
    for (size_t start = 0; start + kWindowFrames <= frames; start += kWindowFrames) {
        double left = 0;
        double right = 0;
        for (size_t frame = start; frame < start + kWindowFrames; ++frame) {
            left += static_cast<double>(stereo[2 * frame]) * stereo[2 * frame];
            right += static_cast<double>(stereo[2 * frame + 1]) * stereo[2 * frame + 1];
        }
        levels.push_back({Db(left, kWindowFrames), Db(right, kWindowFrames)});
    }
    return levels;
}

bool Audible(const Level& level)
{
    return level.Louder() > kAudibleDb;
}

size_t AudibleWindows(const std::vector<Level>& levels)
{
    size_t count = 0;
    for (const Level& level : levels)
        count += Audible(level) ? 1 : 0;
    return count;
}

size_t Onset(const std::vector<Level>& levels)
{
    for (size_t i = 0; i < levels.size(); ++i)
        if (Audible(levels[i]))
            return i;
    return levels.size();
}

size_t Offset(const std::vector<Level>& levels)
{
    // i stays one above the index read, so the unsigned counter stops at 0 without wrapping.
    for (size_t i = levels.size(); i > 0; --i)
        if (Audible(levels[i - 1]))
            return i;
    return 0;
}

} // namespace sfx_test
