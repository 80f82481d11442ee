#pragma once

#include <cstdint>

namespace CL {

// A point of a song's volume automation: the gain (a linear factor, 1.0 unchanged)
// reached at a tick.
struct VolumePoint {
    uint32_t tick = 0;
    double gain = 1.0;

    friend bool operator==(const VolumePoint& a, const VolumePoint& b) { return a.tick == b.tick && a.gain == b.gain; }
    friend bool operator!=(const VolumePoint& a, const VolumePoint& b) { return !(a == b); }
};

} // namespace CL
