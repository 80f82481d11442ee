/*
 * Acquires two recursive mutexes together through std::lock, so callers naming them in opposite
 * orders cannot deadlock.
 */
#include "kit/TwoLocks.h"

namespace kit {

TwoLocks::TwoLocks(RecursiveMutex& first, RecursiveMutex& second)
    : first_(first, std::defer_lock), second_(second, std::defer_lock)
{
    std::lock(first_, second_);
}

} // namespace kit
