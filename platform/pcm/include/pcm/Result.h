#pragma once

namespace pcm {

// 0 for success, otherwise a negative errno value (ALSA's own, or -ENODEV,
// -EINVAL, -EBUSY from this layer), so an "Error %d" text stays meaningful.
using Result = int;

}  // namespace pcm
