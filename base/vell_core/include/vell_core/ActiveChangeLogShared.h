#pragma once

#include "vell_core/ActiveChangeLogAccess.h"

namespace CL {

// Shared (read) access to the active change log while held.
using ActiveChangeLogShared = ActiveChangeLogAccess<SharedChangeLogLock>;

} // namespace CL
