/*
 * Holds shared ownership of change logs, so that they stay alive at least until Release.
 */
#include "vell_core/HandedOutChangeLogs.h"

#include <algorithm>
#include <utility>

namespace CL {

void HandedOutChangeLogs::Keep(std::shared_ptr<const ChangeLog> log)
{
    std::lock_guard<std::mutex> guard(mutex_);
    // A null log is ignored, and a log already kept is not added twice.
    if (log && std::find(logs_.begin(), logs_.end(), log) == logs_.end())
        logs_.push_back(std::move(log));
}

void HandedOutChangeLogs::Release()
{
    // Declared outside the locked block, so the logs are destroyed after the mutex is free, not
    // under it.
    std::vector<std::shared_ptr<const ChangeLog>> released;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        released.swap(logs_);
    }
}

} // namespace CL
