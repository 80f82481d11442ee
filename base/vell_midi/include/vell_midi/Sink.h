#pragma once

#include <cstddef>
#include <cstdint>

namespace vell_midi {

// Where a MIDI output's messages go. Calls are serialised by the output.
class Sink {
public:
    virtual ~Sink() = default;

    // One complete message, sent at dueTime on the process time source (now,
    // or a moment ago; a renderer may place it that exactly).
    virtual void Send(const uint8_t* bytes, std::size_t size, int64_t dueTime) = 0;
    virtual void Close() = 0;

    // Whether the sink has a channel of its own for the metronome click, beyond the
    // song's 16, which no track's mute, volume, pan or program reaches. Without one,
    // the output plays the click as General MIDI percussion on channel 10.
    virtual bool HasClickChannel() const { return false; }
    // A channel message for the click's own channel, its channel nibble ignored, sent
    // as Send sends. Only a sink with a click channel is sent any.
    virtual void SendClick(const uint8_t*, std::size_t, int64_t) {}
};

}  // namespace vell_midi
