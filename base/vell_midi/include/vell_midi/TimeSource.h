#pragma once

#include "sys/TimeSource.h"

namespace vell_midi {

// The clock of every MIDI output and clock made from now on: the steady clock
// unless a test or a render tool installs a virtual one.
sys::TimeSource& GetTimeSource();
void SetTimeSource(sys::TimeSource& source);

}  // namespace vell_midi
