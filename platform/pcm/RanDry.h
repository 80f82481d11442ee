#pragma once

#include <cstdint>

namespace pcm {

// Whether a running device has played everything written to it, though it
// may not say so: a sound server's device reports at most its buffer less a
// frame as room, and a stream of the server that ran dry reports no error.
// room is the device's room now (frames); drainsAt is when the last frame
// written is heard, by the device's delay right after that write.
inline bool RanDry(uint32_t room, uint32_t bufferFrames, int64_t now, int64_t drainsAt)
{
    return room + 1 >= bufferFrames || now > drainsAt;
}

}  // namespace pcm
