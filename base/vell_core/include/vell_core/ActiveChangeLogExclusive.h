#pragma once

#include "vell_core/ChangeLog.h"

#include <memory>
#include <mutex>

namespace CL {

// Exclusive (write) access to the active change log while held; Lockable. A thread
// that holds exclusive access may take exclusive or shared access again; a thread
// that holds only shared access gets std::logic_error instead of a deadlock.
class ActiveChangeLogExclusive {
public:
    // Takes the access.
    ActiveChangeLogExclusive();
    explicit ActiveChangeLogExclusive(std::defer_lock_t) noexcept;
    // Releases the access when held.
    ~ActiveChangeLogExclusive();
    ActiveChangeLogExclusive(const ActiveChangeLogExclusive&) = delete;
    ActiveChangeLogExclusive& operator=(const ActiveChangeLogExclusive&) = delete;

    // Taking access that this object holds already throws std::logic_error.
    void lock();
    bool try_lock();
    void unlock();
    bool owns_lock() const { return owns_; }

    // The change log that was active when the access was taken. Without the access
    // held, or without an active change log, std::logic_error.
    ChangeLog& Get() const;
    // That change log, kept alive by the caller beyond this access (null when there
    // was none). Its contents may be used only under access.
    std::shared_ptr<ChangeLog> Share() const { return log_; }
    // Makes log the active change log in place of the one this access holds, and the
    // one Get gives from now on. The replaced instance lives on for whoever shares it
    // and must never be changed again, so that what they read stays as it was. Without
    // the access held, or with a null log, std::logic_error.
    void Replace(std::shared_ptr<ChangeLog> log);

private:
    std::shared_ptr<ChangeLog> log_;
    bool owns_ = false;
};

} // namespace CL
