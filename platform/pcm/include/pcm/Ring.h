#pragma once

#include "pcm/Notification.h"
#include "pcm/Result.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pcm {

class RingImpl;

// A looping byte ring that the device plays from its play cursor. Created
// stopped, with the cursor at 0 and every byte zero. Each operation returns
// 0 or a negative errno; after the device is closed every one gives -ENODEV.
class Ring {
public:
    explicit Ring(std::unique_ptr<RingImpl> impl);
    ~Ring();
    Ring(const Ring&) = delete;
    Ring& operator=(const Ring&) = delete;

    uint32_t Size() const;

    Result Play();   // loops from the cursor
    Result Stop();   // keeps the cursor
    Result SetPosition(uint32_t bytes);

    // Hands out the range [offset, offset + bytes) of the ring, wrapping at its
    // end: the second part is non-empty only when the range wraps. Everything in
    // both parts reaches the ring at Unlock. -EBUSY while an overlapping range
    // is still locked.
    Result Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
                uint32_t* bytes2);
    Result Unlock(void* part1, uint32_t written);

    Result GetPlayCursor(uint32_t* bytes);

    // Only while stopped (-EBUSY otherwise).
    Result SetNotifications(const std::vector<Notification>& notifications);

    // Hundredths of a decibel, -10000 (silence) to 0; outside that -EINVAL and
    // the level stays.
    Result SetVolume(int32_t hundredthsDb);

private:
    std::unique_ptr<RingImpl> impl_;
};

}  // namespace pcm
