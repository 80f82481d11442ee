#pragma once

#include "vell_core/ChangeLog.h"

#include <memory>
#include <mutex>

namespace CL {

// Shared (read) access to the active change log while held; Lockable, so it can
// go into std::lock with other mutexes. Readers enter while a writer waits, and a
// thread that already holds shared or exclusive access may take shared access again.
class ActiveChangeLogShared {
public:
    // Takes the access.
    ActiveChangeLogShared();
    explicit ActiveChangeLogShared(std::defer_lock_t) noexcept;
    // Releases the access when held.
    ~ActiveChangeLogShared();
    ActiveChangeLogShared(const ActiveChangeLogShared&) = delete;
    ActiveChangeLogShared& operator=(const ActiveChangeLogShared&) = delete;

    // Taking access that this object holds already throws std::logic_error.
    void lock();
    bool try_lock();
    void unlock();
    bool owns_lock() const { return owns_; }

    // The change log that was active when the access was taken. Without the access
    // held, or without an active change log, std::logic_error.
    const ChangeLog& Get() const;
    // That change log, kept alive by the caller beyond this access (null when there
    // was none). Its contents may be read only under access.
    std::shared_ptr<const ChangeLog> Share() const { return log_; }

private:
    std::shared_ptr<const ChangeLog> log_;
    bool owns_ = false;
};

} // namespace CL
