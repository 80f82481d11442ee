/*
 * Builds the options for each clock mode and steers virtual devices by name through the state they
 * share with the registry. Configure puts a new state in place, so it must come before Release and
 * StopAt, whose settings it would otherwise drop.
 */
#include "pcm/VirtualDevices.h"

#include "VirtualState.h"

#include "sys/TimeSource.h"

namespace pcm {

VirtualOptions VirtualOptions::Real()
{
    return VirtualOptions{};
}

VirtualOptions VirtualOptions::Manual(sys::VirtualClock& clock)
{
    VirtualOptions options;
    options.mode = ClockMode::Manual;
    // Only the address is kept, so the clock must outlive the devices that use it.
    options.clock = &clock;
    return options;
}

VirtualOptions VirtualOptions::Lockstep(sys::VirtualClock& clock)
{
    VirtualOptions options;
    options.mode = ClockMode::Lockstep;
    options.clock = &clock;
    return options;
}

VirtualOptions VirtualOptions::Card(sys::VirtualClock& clock, double clockRate)
{
    VirtualOptions options = Lockstep(clock);
    options.mode = ClockMode::Card;
    options.clockRate = clockRate;
    return options;
}

void VirtualDevices::Configure(const std::string& name, const VirtualOptions& options)
{
    VirtualRegistry::Instance().Configure(name, options);
}

void VirtualDevices::Release(const std::string& name)
{
    auto state = VirtualRegistry::Instance().Get(name);
    std::lock_guard<std::mutex> lock(state->mutex);
    // Set before the wake-up, so the consumer finds it when it looks again. The parker is null
    // while no such device exists.
    state->released = true;
    if (state->lockstepWake)
        state->lockstepWake->Unpark();
}

void VirtualDevices::StopAt(const std::string& name, int64_t t)
{
    auto state = VirtualRegistry::Instance().Get(name);
    std::lock_guard<std::mutex> lock(state->mutex);
    state->stopAt = t;
    if (state->lockstepWake)
        state->lockstepWake->Unpark();
}

void VirtualDevices::WaitStopped(const std::string& name)
{
    auto state = VirtualRegistry::Instance().Get(name);
    std::unique_lock<std::mutex> lock(state->mutex);
    // Returns at once if the device has already finished; otherwise it waits until the device
    // reaches a stop time.
    state->changed.wait(lock, [&] { return state->finished; });
}

VirtualDevices::Statistics VirtualDevices::GetStatistics(const std::string& name)
{
    auto state = VirtualRegistry::Instance().Get(name);
    return {state->periodsConsumed.load(), state->underruns.load()};
}

}  // namespace pcm
