/*
 * Holds a process-wide pointer to the time source in use, the steady one until another is set.
 */
#include "vell_midi/TimeSource.h"

#include "sys/SteadyTimeSource.h"

#include <atomic>

namespace vell_midi {
namespace {

std::atomic<sys::TimeSource*>& Current()
{
    static std::atomic<sys::TimeSource*> current{&sys::SteadyTimeSource::Instance()};
    return current;
}

}  // namespace

sys::TimeSource& GetTimeSource()
{
    return *Current().load();
}

// Only the address is kept, so source must outlive its use.
void SetTimeSource(sys::TimeSource& source)
{
    Current().store(&source);
}

}  // namespace vell_midi
