#pragma once

#include "ReentrantSharedMutex.h"
#include "vell_core/ChangeLog.h"

#include <memory>

namespace vell_core_detail {

// The process's active change log and the lock that guards both the pointer and
// the log it points to.
struct ActiveChangeLogSlot {
    ReentrantSharedMutex mutex;
    std::shared_ptr<CL::ChangeLog> log;
};

// The one slot, made on first use from any thread.
ActiveChangeLogSlot& GetActiveChangeLogSlot();

} // namespace vell_core_detail
