#pragma once

#include <cstdint>
#include <memory>

namespace sys {

// How a thread that takes part in a time source's timing waits. Such a thread
// waits for nothing else, so a virtual time source knows when all of its
// participants are idle and time may move on.
class Parker {
public:
    virtual ~Parker() = default;

    // Returns when Now() has reached the deadline, when Unpark is called, or at
    // once when an Unpark came while the thread was not parked. Callers re-check
    // their state after every return.
    virtual void Park(int64_t deadline) = 0;
    virtual void Park() = 0;

    // Safe from any thread.
    virtual void Unpark() = 0;
};

// A clock in nanoseconds together with the way its participants wait.
class TimeSource {
public:
    virtual ~TimeSource() = default;

    virtual int64_t Now() const = 0;

    // A participant is registered from this call until its parker is destroyed.
    virtual std::unique_ptr<Parker> CreateParker() = 0;
};

}  // namespace sys
