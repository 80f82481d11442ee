#pragma once

#include <cstdint>

namespace pcm {

// Whether a running device has played everything written to it, though it
// may not say so: a sound server's device reports at most its buffer less a
// frame as room, and a stream of the server that ran dry reports no error.
// room is the device's room now (frames); drainsAt is when the last frame
// written is heard, by the device's delay right after that write. That time
// holds only once the device plays (playing: it has made room by playing since
// it started): a sound server may start to play a new stream some periods, or
// a long block of its sink, after the stream's first frames filled it.
inline bool RanDry(uint32_t room, uint32_t bufferFrames, int64_t now, int64_t drainsAt, bool playing)
{
    return room + 1 >= bufferFrames || (playing && now > drainsAt);
}

}  // namespace pcm
