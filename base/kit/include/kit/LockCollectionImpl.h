#pragma once

#include "kit/LockInterface.h"
#include "kit/TwoLocks.h"

namespace kit {

// A LockInterface over two locks held together: unlock releases both, lock retakes
// both with std::lock, try_lock takes both or none. The destructor releases what is
// still held.
class LockCollectionImpl : public LockInterface {
public:
    explicit LockCollectionImpl(TwoLocks&& locks);
    LockCollectionImpl(RecursiveMutex& first, RecursiveMutex& second);

    void lock() const override;
    void unlock() const override;
    bool try_lock() const override;

private:
    mutable TwoLocks locks_;
};

} // namespace kit
