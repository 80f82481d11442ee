#pragma once

#include "player_core/PlayerOscCallback.h"

#include "vell_core/Osc.h"

#include <mutex>
#include <vector>

// An OSC receiver that keeps what it is handed, for tests and the flow trace.
class RecordingOscCallback : public vell::PlayerOscCallback {
public:
    struct Record {
        CL::Osc event;
        unsigned delay = 0;
        bool executed = false; // ExecuteEvent rather than EnqueueOscEvent
    };

    void ExecuteEvent(const CL::Osc& event, unsigned delay) override;
    void EnqueueOscEvent(const CL::Osc& event, unsigned delay) override;

    // What arrived since the last call, in order.
    std::vector<Record> Take();

private:
    std::mutex mutex_;
    std::vector<Record> records_;
};
