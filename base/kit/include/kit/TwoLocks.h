#pragma once

#include <mutex>

namespace kit {

// Two unique locks on recursive mutexes, taken together with the deadlock-avoiding
// std::lock. Each releases on destruction what it still holds.
class TwoLocks {
public:
    TwoLocks(std::recursive_mutex& first, std::recursive_mutex& second);

    std::unique_lock<std::recursive_mutex>& First() { return first_; }
    std::unique_lock<std::recursive_mutex>& Second() { return second_; }

private:
    std::unique_lock<std::recursive_mutex> first_;
    std::unique_lock<std::recursive_mutex> second_;
};

} // namespace kit
