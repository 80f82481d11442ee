#include "vell_core/ActiveChangeLogExclusive.h"

#include "ActiveChangeLogSlot.h"

#include <stdexcept>

namespace CL {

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

} // namespace CL
