#pragma once

#include <cstdint>

namespace vell_audio {

// Which of an output's two gains a volume call means; the output applies their product.
enum VolumeType : uint8_t {
    Combined = 0,   // set: first gain = v / second gain; get: the product
    FirstGain = 1,
    SecondGain = 2,
};

} // namespace vell_audio
