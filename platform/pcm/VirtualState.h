#pragma once

#include "FaultPlan.h"
#include "pcm/VirtualOptions.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace sys {
class Parker;
}

namespace pcm {

// Everything the process keeps about one virtual device name, shared between
// the registry and the device while it is open.
struct VirtualState {
    explicit VirtualState(VirtualOptions opts)
        : options(std::move(opts)), faults(std::make_shared<FaultPlan>(options.faults))
    {
    }

    const VirtualOptions options;
    const std::shared_ptr<FaultPlan> faults;
    std::atomic<uint64_t> periodsConsumed{0};
    std::atomic<uint64_t> underruns{0};

    // Guarded by mutex: the open flag and the lockstep controls.
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool released = false;
    std::optional<int64_t> stopAt;
    bool finished = false;
    sys::Parker* lockstepWake = nullptr;  // the open lockstep consumer's parker
};

// The named virtual devices of this process.
class VirtualRegistry {
public:
    static VirtualRegistry& Instance();

    // The state of name, created silent and real-time when never configured.
    std::shared_ptr<VirtualState> Get(const std::string& name);
    void Configure(const std::string& name, const VirtualOptions& options);

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<VirtualState>> states_;
};

}  // namespace pcm
