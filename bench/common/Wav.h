#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

constexpr uint32_t kRate = 44100;

// Stereo frames like music: chords that change every half second with a little noise,
// so that encoders and stretchers do realistic work.
std::vector<int16_t> MusicLike(uint32_t seconds);

// A 16-bit stereo PCM WAV file at kRate.
void WriteWav(const std::string& path, const std::vector<int16_t>& samples);
// The samples of a 16-bit stereo PCM WAV file at kRate; std::runtime_error otherwise.
std::vector<int16_t> ReadWav(const std::string& path);

} // namespace bench
