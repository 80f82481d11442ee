/*
 * Gives a reader scoped access to the active change log: the mutex is taken in shared mode, log_
 * is copied from the slot, and Get serves it until unlock or destruction. One object holds at most
 * one lock at a time, tracked by owns_.
 */
#include "vell_core/ActiveChangeLogShared.h"

#include "ActiveChangeLogSlot.h"

#include <stdexcept>

namespace CL {

ActiveChangeLogShared::ActiveChangeLogShared()
{
    lock();
}

ActiveChangeLogShared::ActiveChangeLogShared(std::defer_lock_t) noexcept {}

ActiveChangeLogShared::~ActiveChangeLogShared()
{
    if (owns_)
        unlock();
}

void ActiveChangeLogShared::lock()
{
    if (owns_)
        throw std::logic_error("this change log access is held already");
    auto& slot = vell_core_detail::GetActiveChangeLogSlot();
    slot.mutex.lock_shared();
    log_ = slot.log;
    owns_ = true;
}

bool ActiveChangeLogShared::try_lock()
{
    if (owns_)
        throw std::logic_error("this change log access is held already");
    auto& slot = vell_core_detail::GetActiveChangeLogSlot();
    // On failure owns_ stays false, so the destructor has nothing to release.
    if (!slot.mutex.try_lock_shared())
        return false;
    log_ = slot.log;
    owns_ = true;
    return true;
}

void ActiveChangeLogShared::unlock()
{
    if (!owns_)
        throw std::logic_error("this change log access is not held");
    // log_ keeps its pointer; clearing owns_ is what makes Get refuse from here on.
    owns_ = false;
    vell_core_detail::GetActiveChangeLogSlot().mutex.unlock_shared();
}

const ChangeLog& ActiveChangeLogShared::Get() const
{
    if (!owns_)
        throw std::logic_error("this change log access is not held");
    if (!log_)
        throw std::logic_error("no active change log");
    return *log_;
}

} // namespace CL
