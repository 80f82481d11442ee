/*
 * Forwards locking calls to a unique_lock that the caller owns and must keep alive.
 */
#include "kit/LockReference.h"

namespace kit {

LockReference::LockReference(std::unique_lock<RecursiveMutex>& lock) : lock_(lock) {}

LockReference::~LockReference()
{
    // Unlocking a unique_lock that is not held throws, which would end the program from a
    // destructor.
    if (lock_.owns_lock())
        lock_.unlock();
}

void LockReference::lock() const
{
    lock_.lock();
}

void LockReference::unlock() const
{
    lock_.unlock();
}

bool LockReference::try_lock() const
{
    return lock_.try_lock();
}

} // namespace kit
