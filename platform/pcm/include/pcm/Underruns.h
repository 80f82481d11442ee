#pragma once

#include <cstdint>

namespace pcm {

// How often a device ran out of sound since it was opened. Underruns less
// than a second apart make one burst; frames is the silence heard, as far as
// the device lets it be measured.
struct Underruns {
    uint64_t count = 0;
    uint64_t bursts = 0;
    uint64_t frames = 0;
};

}  // namespace pcm
