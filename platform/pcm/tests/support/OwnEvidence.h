#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pcm_test {

// A fault that the code under test showed of itself in a run (a late send, a dry spell of
// its device or of its stream in the sound server, a "ran out of sound" line, a pace off
// the device's clock): never a reason to set the run aside. It fails the run unless a
// stall of the machine that overlaps it in time, and is long enough to bring it about,
// accounts for it (one stall for one fault: UndisturbedRun's Judge).
struct Fault {
    // What it was, for the failure's message; empty for no fault.
    std::string what;
    // When it may have arisen, on the steady clock (nanoseconds).
    int64_t from = 0;
    int64_t to = 0;
    // The least stall of the machine that can bring it about (nanoseconds).
    int64_t needs = 0;
    // A dry spell: the device, the sound server and the program's log each see one, and
    // those that overlap are one (Judge takes them together).
    bool drySpell = false;
    // A dry spell that this source may see this long after the sound server's stream ran
    // dry (nanoseconds): the same dry spell, seen late. 0 for the server's own.
    int64_t echoes = 0;
};

// A message that reaches its output this much after its due time was sent late by the
// program: the output's thread wakes at the time, unless the machine held it up, which
// then held up a probe thread of the test's own about as long. Later than this, the
// built-in synthesizer sounds it late too (it takes messages up to 10 ms late at their
// time).
constexpr int64_t kLateSend = 10000000;
// The least stall of the machine that can let a stream of ours run dry: the one 10 ms
// period a resting output leaves in the sound device's 40 ms buffer when it wakes to top
// it up (a sounding one leaves more, a sound effect's stream more still).
constexpr int64_t kStallThatEmptiesAStream = 10000000;
// How long before a dry spell is seen the stall that brought it about may have begun:
// the sound device's buffer, and the time a watch takes to see a count grow.
constexpr int64_t kDrySpellLead = 100000000;

// How long after the sound server's stream ran dry the device (and the program's log,
// which reports what the device saw) may see it: its time line finds the silence the
// server put in only after a run of late rooms, and while it rests it looks at no room, for
// at most 5 s on its slope before it starts afresh.
constexpr int64_t kDeviceSeesDrySpellsLate = 5500000000;

// A message due at due (steady clock, nanoseconds) that reached its output at sent: a
// fault when it came more than kLateSend after its time, else no fault.
Fault LateSend(int64_t due, int64_t sent);
// The late sends of messages due at due[i] that reached their output at sent[i] (in the
// order sent): messages due together (within a millisecond) go out at one wake-up of the
// output's thread, which one stall holds up: they are one send, as late as the latest.
std::vector<Fault> LateSends(const std::vector<int64_t>& due, const std::vector<int64_t>& sent);
// A dry spell of what ("the sound device", "the sound server's stream"), or a "ran out of
// sound" line, seen at seen; echoes: how long after the server's stream ran dry this source
// may see it (kDeviceSeesDrySpellsLate for the device and the program's log).
Fault DrySpell(const std::string& what, int64_t seen, int64_t echoes = 0);
// The device's pace off its clock over [from, to], as what says.
Fault OffPace(const std::string& what, int64_t from, int64_t to);

}  // namespace pcm_test
