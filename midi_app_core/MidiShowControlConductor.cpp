// Conductor mode and the pickup beat of the MIDI flow control.
#include "midi_app_core/MidiShowControl.h"

#include "player_core/gui/GuiUpdateInstance.h"

namespace {

const char* const kPickupBeat = "PickupBeat";
const char* const kClearPickupBeat = "ClearPickupBeat";

} // namespace

// Only the flag changes under flowLock_; the status goes out once the inner block has released it,
// so sending never holds up threads waiting for the lock.
void MidiShowControl::SetConductorMode(bool on)
{
    {
        FlowLock lock(flowLock_);
        conductorMode_ = on;
    }
    if (!on)
        SendStatus_(kClearPickupBeat, 0);
}

bool MidiShowControl::GetConductorModeIdle()
{
    FlowLock lock(flowLock_);
    return conductorModeIdle_;
}

void MidiShowControl::SetConductorModeIdle(bool idle)
{
    FlowLock lock(flowLock_);
    conductorModeIdle_ = idle;
}

bool MidiShowControl::IsWaitingForConductor()
{
    FlowLock lock(flowLock_);
    return conductorMode_ && conductorModeIdle_;
}

// Reading consumes the flag: after one hit the first call returns true and the next returns false,
// until ProcessHitCaesura sets it again.
bool MidiShowControl::GetHitCaesuraInAutoPilot()
{
    FlowLock lock(flowLock_);
    const bool hit = hitCaesuraInAutoPilot_;
    hitCaesuraInAutoPilot_ = false;
    return hit;
}

void MidiShowControl::SendExpectsPickupBeat(int count)
{
    {
        FlowLock lock(flowLock_);
        expectsPickupBeat_ = true;
        // A countdown of 0 lets the very next conductor pulse end the pickup beat; count travels
        // only in the status message and does not lengthen the wait.
        pickupCountdown_ = 0;
    }
    SendStatus_(kPickupBeat, count);
}

void MidiShowControl::ClearExpectsPickupBeat()
{
    {
        FlowLock lock(flowLock_);
        expectsPickupBeat_ = false;
        pickupCountdown_ = 0;
    }
    SendStatus_(kClearPickupBeat, 0);
}

// A beat of the conductor: the pickup beat shown ends when the countdown runs out.
void MidiShowControl::ProcessConductorPulse()
{
    {
        FlowLock lock(flowLock_);
        if (!expectsPickupBeat_)
            return;
        // The decrement comes before the test: from 0 it gives -1 and the beat ends on this pulse,
        // while from 2 it gives 1, then 0, and ends on the third.
        if (--pickupCountdown_ >= 0)
            return;
        expectsPickupBeat_ = false;
        pickupCountdown_ = 0;
    }
    SendStatus_(kClearPickupBeat, 0);
}

// The clock has reached a caesura.
void MidiShowControl::ProcessHitCaesura()
{
    uint32_t caesura = 0;
    {
        FlowLock lock(flowLock_);
        // Without a conductor the hit is only remembered for GetHitCaesuraInAutoPilot; no pickup
        // beat, GUI update or callback follows.
        if (!conductorMode_) {
            hitCaesuraInAutoPilot_ = true;
            return;
        }
        // Copied under the lock because it is used after the release; SendExpectsPickupBeat takes
        // flowLock_ itself.
        caesura = caesuraTickIndex_;
    }
    SendExpectsPickupBeat(0);
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
        feed->SendGuiUpdateWithoutCaesura(caesura);
    conductorCaesuraCallback_();
}
