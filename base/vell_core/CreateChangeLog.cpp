#include "vell_core/CreateChangeLog.h"

#include "ActiveChangeLogSlot.h"
#include "vell_core/ActiveChangeLogExclusive.h"

#include <memory>
#include <utility>

namespace CL {

void CreateChangeLog(const std::string& path)
{
    // Read whole before anything changes, so a bad file leaves the active log alone.
    auto log = std::make_shared<ChangeLog>(path);
    std::shared_ptr<ChangeLog> previous;
    ActiveChangeLogExclusive access;
    previous = std::exchange(vell_core_detail::GetActiveChangeLogSlot().log, std::move(log));
}

} // namespace CL
