#pragma once

#include "pcm/VirtualOptions.h"

#include <map>
#include <mutex>
#include <vector>

namespace pcm {

// Counts the calls of each operation of a virtual device and fails those that
// the configured faults name.
class FaultPlan {
public:
    explicit FaultPlan(std::vector<VirtualOptions::Fault> faults) : faults_(std::move(faults)) {}

    // The fault's code when this call is one to fail, else 0.
    Result Check(VirtualOptions::Operation operation);

private:
    std::mutex mutex_;
    std::vector<VirtualOptions::Fault> faults_;
    std::map<VirtualOptions::Operation, int> calls_;
};

}  // namespace pcm
