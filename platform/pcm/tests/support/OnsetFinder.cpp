/*
 * Finds sound starts in one pass by counting the quiet frames before each loud one. Both public
 * functions share that loop and differ only in the count they begin with: 0 demands a quiet
 * stretch first, quietFrames treats it as already heard.
 */
#include "OnsetFinder.h"

#include <cstdlib>

namespace pcm_test {

namespace {

std::vector<size_t> Onsets(const std::vector<int16_t>& stereo, int threshold, size_t quietFrames, size_t quiet)
{
    std::vector<size_t> onsets;
    for (size_t frame = 0; frame < stereo.size() / 2; ++frame) {
        const bool loud = std::abs(stereo[2 * frame]) > threshold || std::abs(stereo[2 * frame + 1]) > threshold;
        if (loud && quiet >= quietFrames)
            onsets.push_back(frame);
        quiet = loud ? 0 : quiet + 1;
    }
    return onsets;
}

}  // namespace

std::vector<size_t> FindOnsets(const std::vector<int16_t>& stereo, int threshold, size_t quietFrames)
{
    return Onsets(stereo, threshold, quietFrames, 0);
}

std::vector<size_t> FindOnsetsAfterSilence(const std::vector<int16_t>& stereo, int threshold, size_t quietFrames)
{
    return Onsets(stereo, threshold, quietFrames, quietFrames);
}

}  // namespace pcm_test
