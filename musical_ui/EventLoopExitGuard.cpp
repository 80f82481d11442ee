#include "musical_ui/EventLoopExitGuard.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace vell::qt {

namespace {

// Never destroyed: the hook reads it during exit.
std::function<void()>& Rescue()
{
    static auto* rescue = new std::function<void()>();
    return *rescue;
}

void RescueAtExit()
{
    std::function<void()> rescue = std::exchange(Rescue(), nullptr);
    if (!rescue)
        return;
    try {
        rescue();
    } catch (...) {
        // The rescue reports its own failures; the process ends all the same.
    }
    std::fflush(nullptr);
    ::_exit(1);
}

} // namespace

EventLoopExitGuard::EventLoopExitGuard(std::function<void()> rescue)
{
    static const bool registered = std::atexit(RescueAtExit) == 0;
    (void)registered;
    Rescue() = std::move(rescue);
}

EventLoopExitGuard::~EventLoopExitGuard()
{
    Rescue() = nullptr;
}

} // namespace vell::qt
