/*
 * Bundles the probe's latest wake-up, the pressure share and the caller's lostSound into one
 * Disturbances.
 */
#include "MachineWatch.h"

namespace pcm_test {

Disturbances MachineWatch::Seen(const std::string& lostSound) const
{
    Disturbances seen;
    seen.lostSound = lostSound;
    seen.lateWakeUp = probe_.Latest();
    seen.cpuPressure = pressure_.Share();
    return seen;
}

}  // namespace pcm_test
