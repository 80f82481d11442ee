#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace audio_bench {

constexpr uint32_t kRate = 44100;

// Stereo frames like music: chords that change every half second with a
// little noise, so that encoders and stretchers do realistic work.
std::vector<int16_t> MusicLike(uint32_t seconds);

// A 16-bit stereo PCM WAV file at kRate.
void WriteWav(const std::string& path, const std::vector<int16_t>& samples);

// Wall-clock seconds that run takes.
double Seconds(const std::function<void()>& run);

// Runs a shell command; false, with a line on standard error, when it fails.
bool Run(const std::string& command);

} // namespace audio_bench
