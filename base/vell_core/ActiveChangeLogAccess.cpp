/*
 * Gives a caller scoped access to the process's active change log, exclusive or shared according
 * to the Mode tag. Taking the lock copies the slot's log pointer into log_ and sets owns_; Get
 * then hands out the log until unlock or the destructor lets go. The owns_ flag keeps each lock
 * matched by one unlock, and misuse is reported as std::logic_error.
 */
#include "vell_core/ActiveChangeLogAccess.h"

#include "ActiveChangeLogSlot.h"

#include <stdexcept>

namespace CL {

namespace {

// The tag argument picks the mutex call at compile time, so one class body serves both modes.
void Lock(ExclusiveChangeLogLock, vell_core_detail::ReentrantSharedMutex& mutex) { mutex.lock(); }
void Lock(SharedChangeLogLock, vell_core_detail::ReentrantSharedMutex& mutex) { mutex.lock_shared(); }
bool TryLock(ExclusiveChangeLogLock, vell_core_detail::ReentrantSharedMutex& mutex) { return mutex.try_lock(); }
bool TryLock(SharedChangeLogLock, vell_core_detail::ReentrantSharedMutex& mutex) { return mutex.try_lock_shared(); }
void Unlock(ExclusiveChangeLogLock, vell_core_detail::ReentrantSharedMutex& mutex) { mutex.unlock(); }
void Unlock(SharedChangeLogLock, vell_core_detail::ReentrantSharedMutex& mutex) { mutex.unlock_shared(); }

} // namespace

template <class Mode>
ActiveChangeLogAccess<Mode>::ActiveChangeLogAccess()
{
    lock();
}

template <class Mode>
ActiveChangeLogAccess<Mode>::ActiveChangeLogAccess(std::defer_lock_t) noexcept {}

template <class Mode>
ActiveChangeLogAccess<Mode>::~ActiveChangeLogAccess()
{
    // unlock throws when nothing is held, and a throw out of a destructor would end the program.
    if (owns_)
        unlock();
}

template <class Mode>
void ActiveChangeLogAccess<Mode>::lock()
{
    if (owns_)
        throw std::logic_error("this change log access is held already");
    auto& slot = vell_core_detail::GetActiveChangeLogSlot();
    Lock(Mode{}, slot.mutex);
    // Read only once the mutex is held, because a holder of the exclusive lock may swap the slot's
    // pointer.
    log_ = slot.log;
    owns_ = true;
}

template <class Mode>
bool ActiveChangeLogAccess<Mode>::try_lock()
{
    if (owns_)
        throw std::logic_error("this change log access is held already");
    auto& slot = vell_core_detail::GetActiveChangeLogSlot();
    if (!TryLock(Mode{}, slot.mutex))
        return false;
    log_ = slot.log;
    owns_ = true;
    return true;
}

template <class Mode>
void ActiveChangeLogAccess<Mode>::unlock()
{
    if (!owns_)
        throw std::logic_error("this change log access is not held");
    owns_ = false;
    Unlock(Mode{}, vell_core_detail::GetActiveChangeLogSlot().mutex);
}

template <class Mode>
typename ActiveChangeLogAccess<Mode>::Log& ActiveChangeLogAccess<Mode>::Get() const
{
    if (!owns_)
        throw std::logic_error("this change log access is not held");
    if (!log_)
        throw std::logic_error("no active change log");
    return *log_;
}

// The member bodies live in this source file, so other sources can link only against the modes
// instantiated here.
template class ActiveChangeLogAccess<ExclusiveChangeLogLock>;
template class ActiveChangeLogAccess<SharedChangeLogLock>;

} // namespace CL
