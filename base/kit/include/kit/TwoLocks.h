#pragma once

#include "kit/RecursiveMutex.h"

#include <mutex>

namespace kit {

// Two unique locks on recursive mutexes, taken together with the deadlock-avoiding
// std::lock. Each releases on destruction what it still holds.
class TwoLocks {
public:
    TwoLocks(RecursiveMutex& first, RecursiveMutex& second);

    std::unique_lock<RecursiveMutex>& First() { return first_; }
    std::unique_lock<RecursiveMutex>& Second() { return second_; }

private:
    std::unique_lock<RecursiveMutex> first_;
    std::unique_lock<RecursiveMutex> second_;
};

} // namespace kit
