#pragma once

#include "SinkLevels.h"
#include "UndisturbedRun.h"

#include <functional>
#include <string>
#include <vector>

namespace sfx_test {

// The levels recorded, or why every run was set aside (for VELL_EXPECT_MEASURED), and
// what the effects' streams showed of themselves in the run recorded: faults of ours.
struct Recording {
    std::vector<Level> levels;
    std::string disturbed;
    std::string faults;
};

// Plays through act, once the recorder of the test server's sink runs, and returns the
// levels recorded (the raw recording kept as an artifact under name); a run whose
// recorder lost sound is repeated.
Recording Recorded(const std::string& name, const std::function<void()>& act);

// As Recorded, for the timing of effects: a run is also repeated when the machine showed
// itself disturbed (pcm_test::MachineWatch: it held up a thread of normal priority, as
// those that feed, fade and stop effects are, or kept its processors busy). The server's
// stream running dry more often than once for each of the effects act plays (the end of
// an effect's stream may be one) is a fault of ours, never a reason to repeat the run:
// it is in faults.
Recording RecordedOnTime(const std::string& name, uint64_t effects, const std::function<void()>& act);

} // namespace sfx_test
