#pragma once

#include "CpuPressure.h"
#include "UndisturbedRun.h"
#include "WakeUpProbe.h"

#include <string>

namespace pcm_test {

// Watches the machine over one run of a real-time measurement, apart from the code under
// test: a WakeUpProbe, and the system's CPU pressure from the watch's start.
class MachineWatch {
public:
    // What the machine showed up to now, with the recorder's lostSound
    // (SinkCapture::LostSound) when the run recorded.
    Disturbances Seen(const std::string& lostSound = "") const;

private:
    WakeUpProbe probe_;
    CpuPressure pressure_;
};

}  // namespace pcm_test
