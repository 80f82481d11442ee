#pragma once

#include <cstdint>
#include <optional>

namespace pcm {

// What a device consumes from: a ring or a pull stream. Every call is made
// with the device's engine mutex held.
class Source {
public:
    virtual ~Source() = default;

    virtual bool Running() const = 0;

    // Whether the next frames frames hold bytes already played and not written since.
    virtual bool HasStale(uint32_t frames) const
    {
        (void)frames;
        return false;
    }

    // Whether the next periods are silence until something new reaches the source.
    virtual bool Resting() { return false; }

    // Fills dst with the next frames frames and moves on past them. startTime is
    // when the first of them is heard; none while nobody knows yet.
    virtual void Produce(int16_t* dst, uint32_t frames, std::optional<int64_t> startTime) = 0;
};

}  // namespace pcm
