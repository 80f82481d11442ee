#pragma once

#include <cstdint>
#include <string>

namespace vell_midi {
class ShowData;
}

namespace CL {

// Under exclusive access to the active change log: swaps start and end of every
// paired event whose end lies before its start, replaces description with one line
// per swap ("Song <n>: <edit name> <start>-<end> had its end before its start;
// swapped.", the values as found) and returns their count. It also gives every song
// of the show data that has no song log an empty one (not counted).
uint32_t FixInvertedPairedEvents(const vell_midi::ShowData& showData, std::string& description);

} // namespace CL
