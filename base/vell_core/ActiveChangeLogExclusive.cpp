#include "vell_core/ActiveChangeLogExclusive.h"

#include "ActiveChangeLogSlot.h"

#include <stdexcept>

namespace CL {

ActiveChangeLogExclusive::ActiveChangeLogExclusive()
{
    lock();
}

ActiveChangeLogExclusive::ActiveChangeLogExclusive(std::defer_lock_t) noexcept {}

ActiveChangeLogExclusive::~ActiveChangeLogExclusive()
{
    if (owns_)
        unlock();
}

void ActiveChangeLogExclusive::lock()
{
    if (owns_)
        throw std::logic_error("this change log access is held already");
    auto& slot = vell_core_detail::GetActiveChangeLogSlot();
    slot.mutex.lock();
    log_ = slot.log;
    owns_ = true;
}

bool ActiveChangeLogExclusive::try_lock()
{
    if (owns_)
        throw std::logic_error("this change log access is held already");
    auto& slot = vell_core_detail::GetActiveChangeLogSlot();
    if (!slot.mutex.try_lock())
        return false;
    log_ = slot.log;
    owns_ = true;
    return true;
}

void ActiveChangeLogExclusive::unlock()
{
    if (!owns_)
        throw std::logic_error("this change log access is not held");
    owns_ = false;
    vell_core_detail::GetActiveChangeLogSlot().mutex.unlock();
}

void ActiveChangeLogExclusive::Replace(std::shared_ptr<ChangeLog> log)
{
    if (!owns_)
        throw std::logic_error("this change log access is not held");
    if (!log)
        throw std::logic_error("no change log to make active");
    vell_core_detail::GetActiveChangeLogSlot().log = log;
    // The replaced instance goes, when nobody else shares it, as log_ lets go of it.
    log_ = std::move(log);
}

ChangeLog& ActiveChangeLogExclusive::Get() const
{
    if (!owns_)
        throw std::logic_error("this change log access is not held");
    if (!log_)
        throw std::logic_error("no active change log");
    return *log_;
}

} // namespace CL
