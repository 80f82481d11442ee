#pragma once

#include "SinkLevels.h"
#include "UndisturbedRun.h"

#include <functional>
#include <string>
#include <vector>

namespace sfx_test {

// The levels recorded, or why every run was set aside (for VELL_EXPECT_MEASURED), and
// the faults of ours that no stall of the machine accounts for.
struct Recording {
    std::vector<Level> levels;
    std::string disturbed;
    std::string faults;
};

// Plays through act, once the recorder of the test server's sink runs, and returns the
// levels recorded (the raw recording kept as an artifact under name); a run whose
// recorder lost sound is repeated.
Recording Recorded(const std::string& name, const std::function<void()>& act);

// The least stall of the machine that can move an effect's timing past what the tests
// check of it (each allows 50 ms or more): shorter ones leave the moment in.
constexpr int64_t kStallThatMovesAnEffect = 20000000;

// The moments of a timed play at which a stall of the machine may move what is measured:
// a request (a play, a stop, a seek) and its first effect, and the end.
class Moments {
public:
    // A request is made now.
    void Mark();
    const std::vector<pcm_test::Stretch>& Stretches() const { return stretches_; }

private:
    std::vector<pcm_test::Stretch> stretches_;
};

// As Recorded, for the timing of effects: each moment act marks, and its end, is an event
// that a stall of the machine (pcm_test::MachineWatch: it held up a thread of normal
// priority, as those that feed, fade and stop effects are) that overlaps it leaves out,
// and a run with one left out of them is set aside. The server's stream running dry more
// often than once for each of the effects act plays (the end of an effect's stream may be
// one) is a fault of ours, each dry spell beyond those excused only by a stall that
// overlaps it: the run counts and fails (faults).
Recording RecordedOnTime(const std::string& name, uint64_t effects, const std::function<void(Moments&)>& act);

} // namespace sfx_test
