/*
 * Maps each name to one shared state, made on first use or replaced by Configure while the device
 * is not open.
 */
#include "VirtualState.h"

#include <stdexcept>

namespace pcm {

VirtualRegistry& VirtualRegistry::Instance()
{
    static VirtualRegistry instance;
    return instance;
}

std::shared_ptr<VirtualState> VirtualRegistry::Get(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto& state = states_[name];
    if (!state)
        state = std::make_shared<VirtualState>(VirtualOptions::Real());
    return state;
}

void VirtualRegistry::Configure(const std::string& name, const VirtualOptions& options)
{
    if (options.mode != VirtualOptions::ClockMode::Real && options.clock == nullptr)
        throw std::invalid_argument("virtual device \"" + name + "\": this clock mode needs a clock");
    // Written as a negated range so that NaN is refused too; 0.5 and 2.0 themselves are out.
    if (!(options.clockRate > 0.5 && options.clockRate < 2.0))
        throw std::invalid_argument("virtual device \"" + name + "\": the clock rate is out of range");
    std::lock_guard<std::mutex> lock(mutex_);
    auto& state = states_[name];
    if (state) {
        std::lock_guard<std::mutex> stateLock(state->mutex);
        if (state->open)
            throw std::logic_error("virtual device \"" + name + "\" is open and cannot be configured");
    }
    // The state's lock has ended by here, as this may destroy the old state with its mutex. Anyone
    // still holding the old state keeps it.
    state = std::make_shared<VirtualState>(options);
}

}  // namespace pcm
