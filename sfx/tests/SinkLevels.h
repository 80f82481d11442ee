#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sfx_test {

// Levels of a stereo recording in 10 ms windows (441 frames at 44.1 kHz), in dBFS
// per channel (RMS; -200 for digital silence).
struct Level {
    double left;
    double right;
    double Louder() const { return left > right ? left : right; }
};
std::vector<Level> Levels(const std::vector<int16_t>& stereo);

// Above -40 dBFS in either channel.
bool Audible(const Level& level);
// Windows heard, however they are spread: sound that a busy machine delivers late
// still counts once.
size_t AudibleWindows(const std::vector<Level>& levels);
// Index of the first audible window, or levels.size() when nothing is heard.
size_t Onset(const std::vector<Level>& levels);
// One past the last audible window, or 0 when nothing is heard.
size_t Offset(const std::vector<Level>& levels);

} // namespace sfx_test
