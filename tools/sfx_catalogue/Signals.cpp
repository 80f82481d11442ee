/*
 * Builds interleaved 16-bit samples from arithmetic alone, with no input files and no state kept
 * between calls, so equal arguments give equal samples.
 */
#include "Signals.h"

#include <algorithm>
#include <cmath>

namespace sfx_catalogue {

double FullScaleFraction(double dbfs)
{
    // Twenty dB is a factor of ten in amplitude: -20 gives 0.1 and 0 gives 1.
    return std::pow(10.0, dbfs / 20.0);
}

std::vector<int16_t> Sine(uint32_t frames, uint16_t channels, uint32_t rate, double hz, double amplitude,
                          uint32_t rampFrames)
{
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i) {
        // With a ramp, the first and the last frame get gain 0; a sound shorter than two ramps
        // never reaches full gain.
        double gain = 1.0;
        if (rampFrames > 0)
            gain = std::min({1.0, double(i) / rampFrames, double(frames - 1 - i) / rampFrames});
        const auto value = static_cast<int16_t>(std::lround(gain * amplitude * std::sin(2 * M_PI * hz * i / rate)));
        samples.insert(samples.end(), channels, value);
    }
    return samples;
}

std::vector<int16_t> Noise(uint32_t frames, uint16_t channels, double amplitude)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
    uint32_t state = 12345;
    for (int16_t& sample : samples) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits of the state, mapped from 0..1 to -1..1.
        const double unit = (state >> 8) / double(1u << 24) * 2.0 - 1.0;
        sample = static_cast<int16_t>(std::lround(unit * amplitude));
    }
    return samples;
}

} // namespace sfx_catalogue
