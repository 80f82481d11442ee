#pragma once

namespace CL {
class Osc;
}

namespace vell {

// The receiver of the OSC events of a song's change log, implemented by the program.
// EnqueueOscEvent is called on the player's output thread: it must return promptly
// and must not call into the flow control.
class PlayerOscCallback {
public:
    PlayerOscCallback() = default;
    PlayerOscCallback(const PlayerOscCallback&) = default;
    PlayerOscCallback& operator=(const PlayerOscCallback&) = default;
    virtual ~PlayerOscCallback() = default;

    // Performs the event's message now, after delay.
    virtual void ExecuteEvent(const CL::Osc& event, unsigned delay) = 0;
    // Takes over an event that playback has reached.
    virtual void EnqueueOscEvent(const CL::Osc& event, unsigned delay) = 0;
    virtual void SetDefaultDestinationPort(unsigned short port);
};

} // namespace vell
