#pragma once

#include "harness/SteppingShowControl.h"

#include <mutex>

// A flow control of a test with its protected operations and state opened up. It
// works on the song number of the player it is made beside.
class ProbeShowControl : public SteppingShowControl {
public:
    using SteppingShowControl::SteppingShowControl;

    using ShowControl::FindNextControlEventOnAdvance;
    using ShowControl::HasCaesuraAtTickIndex;
    using ShowControl::RecoverySeek;
    using ShowControl::SetTickIndex;
    using ShowControl::TriggerOsc_;

    FindNextControlEventResult Result()
    {
        std::lock_guard<kit::RecursiveMutex> lock(flowLock_);
        return result_;
    }
    uint64_t LoopCount()
    {
        std::lock_guard<kit::RecursiveMutex> lock(flowLock_);
        return loopEvents_.GetSize();
    }
    LoopEvent FirstLoop()
    {
        std::lock_guard<kit::RecursiveMutex> lock(flowLock_);
        return loopEvents_.GetFirstLoopEvent();
    }
    // A call out of the flow control made, wrongly, with its lock held.
    void CallOutHoldingTheLock()
    {
        std::lock_guard<kit::RecursiveMutex> lock(flowLock_);
        CheckForRemainingVampRepeatOrFermata();
    }
    bool Attacca()
    {
        std::lock_guard<kit::RecursiveMutex> lock(flowLock_);
        return attacca_;
    }
};
