#pragma once

namespace kit {

// A lock that its holder hands to code which may have to release it for a while and
// take it again. The operations are const, so the lock can be passed as a const
// reference; the lock state behind them is mutable.
class LockInterface {
public:
    virtual ~LockInterface() = default;
    virtual void lock() const = 0;
    virtual void unlock() const = 0;
    virtual bool try_lock() const = 0;
};

} // namespace kit
