#pragma once

#include <cstdint>
#include <vector>

namespace sfx_catalogue {

// The linear amplitude of a level in dB below full scale (32767).
double FullScaleFraction(double dbfs);

// Interleaved frames of a sine of hz at amplitude (in sample units), the same in
// every channel, raised from and lowered to silence over rampFrames at both ends.
std::vector<int16_t> Sine(uint32_t frames, uint16_t channels, uint32_t rate, double hz, double amplitude,
                          uint32_t rampFrames);

// Interleaved frames of white noise within +-amplitude, each sample its own, from a
// linear congruential generator with a fixed seed: the same every run.
std::vector<int16_t> Noise(uint32_t frames, uint16_t channels, double amplitude);

} // namespace sfx_catalogue
