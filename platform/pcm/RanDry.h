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

// When the last frame written is heard, from the device's delay and room right
// after a write (frames; room is negative when the device could not say). The
// frames the device holds cannot play faster than its rate, while a sound
// server's delay is interpolated from its last timing report and can lag far
// behind: right after a stream that the server started late took its first
// frames, it read 0 with the whole buffer held.
inline int64_t DrainsAt(int64_t now, int64_t delay, int64_t room, uint32_t bufferFrames, uint32_t rate)
{
    const int64_t held = room >= 0 && room < bufferFrames ? bufferFrames - room : 0;
    return now + (delay > held ? delay : held) * 1000000000 / rate;
}

}  // namespace pcm
