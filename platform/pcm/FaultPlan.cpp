/*
 * Each operation counts its own calls from 1, so a fault with nth 3 hits that operation's third
 * call.
 */
#include "FaultPlan.h"

namespace pcm {

Result FaultPlan::Check(VirtualOptions::Operation operation)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const int call = ++calls_[operation];
    for (const VirtualOptions::Fault& fault : faults_) {
        if (fault.operation == operation && fault.nth == call)
            return fault.code;
    }
    return 0;
}

}  // namespace pcm
