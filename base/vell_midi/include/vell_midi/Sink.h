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
};

}  // namespace vell_midi
