#pragma once

#include <cstdint>

namespace kit {
class CoutBuffer;
}

// A loop active at the flow control's playhead: a vamp ('@'), repeat ('A') or fermata ('M').
struct LoopEvent {
    uint32_t start = 0;
    uint32_t end = 0;     // arriving here loops back or ends the loop
    int32_t maxCount = 0; // passes; 0 means no limit
    int32_t count = 1;    // the current pass
    uint8_t type = 0;     // the event code
    bool canceled = false; // will not loop back any more
};

// By end ascending; for equal ends the later start (the inner loop) first; then by type.
bool operator<(const LoopEvent& a, const LoopEvent& b);
// Same start, end and type; the counts and the canceled flag do not count.
bool operator==(const LoopEvent& a, const LoopEvent& b);
bool operator!=(const LoopEvent& a, const LoopEvent& b);

// "type: <edit name>, start: ..., canceled = 0|1" and the end of the line.
kit::CoutBuffer& operator<<(kit::CoutBuffer& buffer, const LoopEvent& event);
