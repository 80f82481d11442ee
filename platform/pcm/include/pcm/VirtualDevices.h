#pragma once

#include "pcm/VirtualOptions.h"

#include <cstdint>
#include <string>

namespace pcm {

// The process-wide settings of the named virtual devices ("virtual:<name>").
// A name that was never configured is a silent device paced by the steady
// clock; each name can be open once at a time. The bare id "virtual" is
// always such a silent device and can be opened any number of times.
class VirtualDevices {
public:
    struct Statistics {
        uint64_t periodsConsumed = 0;
        uint64_t underruns = 0;
    };

    // Takes effect at the next Open of the name; resets its statistics, fault
    // counts and lockstep state.
    static void Configure(const std::string& name, const VirtualOptions& options);

    // Lockstep: the device starts held; Release lets it consume.
    static void Release(const std::string& name);
    // Lockstep: consumption and capture end exactly at time t.
    static void StopAt(const std::string& name, int64_t t);
    static void WaitStopped(const std::string& name);

    static Statistics GetStatistics(const std::string& name);
};

}  // namespace pcm
