#pragma once

#include <functional>

namespace vell::qt {

// Qt's X11 platform ends the process with exit(1) from inside the event loop when the
// display connection breaks. The hook registered here runs, while armed, a rescue (say
// why, save what the operator set, stop and join the player's threads) and then ends
// the process with status 1 at once: the static destructors after it would otherwise
// run while the platform's own threads still use what they destroy. atexit runs hooks
// and static destructors in the reverse order of their registration, so the hook is
// registered at the first Arm, once the show is open: it then runs before the
// destructors of everything the player's threads were built on. GUI thread only.
class EventLoopExitGuard {
public:
    // Runs rescue should the process exit while armed.
    explicit EventLoopExitGuard(std::function<void()> rescue);
    // Disarms: an exit after this is an ordinary one.
    ~EventLoopExitGuard();

    EventLoopExitGuard(const EventLoopExitGuard&) = delete;
    EventLoopExitGuard& operator=(const EventLoopExitGuard&) = delete;
};

} // namespace vell::qt
