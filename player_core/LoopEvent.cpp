/*
 * Orders, compares and prints loop events.
 */
#include "player_core/LoopEvent.h"

#include "vell_core/EditNameByVellEventCode.h"
#include "kit/CoutBuffer.h"

// The earlier end comes first and, at equal ends, the later start, so inner loops precede outer
// ones: 200 to 300 sorts before 100 to 300.
bool operator<(const LoopEvent& a, const LoopEvent& b)
{
    if (a.end != b.end)
        return a.end < b.end;
    if (a.start != b.start)
        return a.start > b.start;
    return a.type < b.type;
}

// The counts and the canceled flag play no part.
bool operator==(const LoopEvent& a, const LoopEvent& b)
{
    return a.start == b.start && a.end == b.end && a.type == b.type;
}

bool operator!=(const LoopEvent& a, const LoopEvent& b)
{
    return !(a == b);
}

kit::CoutBuffer& operator<<(kit::CoutBuffer& buffer, const LoopEvent& event)
{
    return buffer << "type: " << codes::EditName(event.type) << ", start: " << event.start << ", end: " << event.end
                  << ", maxCount = " << event.maxCount << ", count = " << event.count
                  << ", canceled = " << event.canceled << kit::endl;
}
