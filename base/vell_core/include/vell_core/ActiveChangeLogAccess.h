#pragma once

#include "vell_core/ChangeLog.h"

#include <memory>
#include <mutex>

namespace CL {

// How an access takes the lock of the active change log: exclusively to write, or
// shared to read. Each gives the change log type its holder sees.
struct ExclusiveChangeLogLock {
    using Log = ChangeLog;
};
struct SharedChangeLogLock {
    using Log = const ChangeLog;
};

// Access to the active change log while held, in the given lock mode; Lockable, so it
// can go into std::lock with other mutexes. Readers enter while a writer waits. A thread
// that holds exclusive access may take exclusive or shared access again, one that holds
// shared access may take shared access again; asking for exclusive access while holding
// only shared access gives std::logic_error instead of a deadlock.
template <class Mode>
class ActiveChangeLogAccess {
public:
    using Log = typename Mode::Log;

    // Takes the access.
    ActiveChangeLogAccess();
    explicit ActiveChangeLogAccess(std::defer_lock_t) noexcept;
    // Releases the access when held.
    ~ActiveChangeLogAccess();
    ActiveChangeLogAccess(const ActiveChangeLogAccess&) = delete;
    ActiveChangeLogAccess& operator=(const ActiveChangeLogAccess&) = delete;

    // Taking access that this object holds already throws std::logic_error.
    void lock();
    bool try_lock();
    void unlock();
    bool owns_lock() const { return owns_; }

    // The change log that was active when the access was taken. Without the access
    // held, or without an active change log, std::logic_error.
    Log& Get() const;
    // That change log, kept alive by the caller beyond this access (null when there
    // was none). Its contents may be used only under access.
    std::shared_ptr<Log> Share() const { return log_; }

protected:
    std::shared_ptr<Log> log_;
    bool owns_ = false;
};

extern template class ActiveChangeLogAccess<ExclusiveChangeLogLock>;
extern template class ActiveChangeLogAccess<SharedChangeLogLock>;

} // namespace CL
