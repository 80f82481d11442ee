/*
 * Takes, tries and releases two recursive mutexes as if they were one lock.
 */
#include "kit/LockCollectionImpl.h"

namespace kit {

LockCollectionImpl::LockCollectionImpl(TwoLocks&& locks) : locks_(std::move(locks)) {}

// Building the TwoLocks already locks both mutexes, so the object starts out holding them.
LockCollectionImpl::LockCollectionImpl(RecursiveMutex& first, RecursiveMutex& second)
    : locks_(first, second)
{
}

void LockCollectionImpl::lock() const
{
    std::lock(locks_.First(), locks_.Second());
}

void LockCollectionImpl::unlock() const
{
    locks_.Second().unlock();
    locks_.First().unlock();
}

bool LockCollectionImpl::try_lock() const
{
    // std::try_lock returns -1 when it got both; otherwise it has released whatever it took.
    return std::try_lock(locks_.First(), locks_.Second()) == -1;
}

} // namespace kit
