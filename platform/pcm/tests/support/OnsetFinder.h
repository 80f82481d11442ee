#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pcm_test {

// The frames of interleaved stereo samples at which sound starts: the first
// frame louder than threshold (either channel) after at least quietFrames
// frames at or below it. The very first sound counts only after such a quiet
// stretch too, so a recording that starts in the middle of a sound does not
// give a false onset.
std::vector<size_t> FindOnsets(const std::vector<int16_t>& stereo, int threshold, size_t quietFrames);
// The same for a recording known to start in silence (a render, or a recording begun
// before anything played): a sound at its very start counts too.
std::vector<size_t> FindOnsetsAfterSilence(const std::vector<int16_t>& stereo, int threshold, size_t quietFrames);

}  // namespace pcm_test
