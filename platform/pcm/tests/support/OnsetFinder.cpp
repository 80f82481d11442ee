#include "OnsetFinder.h"

#include <cstdlib>

namespace pcm_test {

std::vector<size_t> FindOnsets(const std::vector<int16_t>& stereo, int threshold, size_t quietFrames)
{
    std::vector<size_t> onsets;
    size_t quiet = 0;
    for (size_t frame = 0; frame < stereo.size() / 2; ++frame) {
        const bool loud = std::abs(stereo[2 * frame]) > threshold || std::abs(stereo[2 * frame + 1]) > threshold;
        if (loud && quiet >= quietFrames)
            onsets.push_back(frame);
        quiet = loud ? 0 : quiet + 1;
    }
    return onsets;
}

}  // namespace pcm_test
