#pragma once

#include "vell_core/ChangeLog.h"

#include <memory>
#include <mutex>
#include <vector>

namespace CL {

// Keeps alive the change-log instances into which pointers or references were handed
// out, until their holders are told to read again (Release). An edit replaces the
// active instance instead of changing it, so what was handed out stays valid meanwhile.
class HandedOutChangeLogs {
public:
    // Each instance is kept once, however often it is handed out.
    void Keep(std::shared_ptr<const ChangeLog> log);
    void Release();

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<const ChangeLog>> logs_;
};

} // namespace CL
