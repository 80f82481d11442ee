#pragma once

#include <cstdint>

// The outcome of one advance search of the flow control from a tick towards another.
struct FindNextControlEventResult {
    bool loopEventStarted = false; // a loop starting at `from` was inserted; tickIndex = from
    bool stopEarly = false;        // the next event or caesura lies before `to`; tickIndex = its tick
    bool caesuraReached = false;   // the front caesura is at `from` and has just become pending
    bool cutReached = false;       // a cut starts at `from`; tickIndex = its end
    uint32_t tickIndex = 0;        // where to go; `to` when no flag is set

    // Clears the four flags and leaves tickIndex.
    void Reset()
    {
        loopEventStarted = false;
        stopEarly = false;
        caesuraReached = false;
        cutReached = false;
    }
};
