#pragma once

#include "kit/LockInterface.h"
#include "kit/RecursiveMutex.h"

#include <mutex>

namespace kit {

// A LockInterface over an existing unique lock. The destructor releases the lock's
// mutex when the lock still holds it, so the owner of the unique lock must not
// unlock it again afterwards without checking owns_lock().
class LockReference : public LockInterface {
public:
    explicit LockReference(std::unique_lock<RecursiveMutex>& lock);
    ~LockReference() override;

    void lock() const override;
    void unlock() const override;
    bool try_lock() const override;

private:
    std::unique_lock<RecursiveMutex>& lock_;
};

} // namespace kit
