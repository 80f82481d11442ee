/*
 * Puts counting callbacks around the MIDI flow control, so that a caller can see what it asked for
 * and what state it is in. The counters go up inside the callbacks, while the flow state is copied
 * out under the flow lock. The unbound form passes empty callbacks, so its counters stay at zero.
 */
#include "midi_harness/HarnessMidiShowControl.h"

#include "vell_core/CallbackDispatcher.h"

#include <mutex>

// The base is constructed before the counters, so these callbacks must not run until construction
// is complete.
HarnessMidiShowControl::HarnessMidiShowControl(ActiveSongNumber& activeSongNumber,
                                               const vell_midi::ShowData& showData,
                                               vell_midi::UserControls& userControls, vell_midi::MidiClock& clock,
                                               std::function<bool()> loadNextSong)
    : MidiShowControl(
          activeSongNumber, showData, userControls, clock,
          [this, load = std::move(loadNextSong)] {
              ++attaccaCalls_;
              return load ? load() : false;
          },
          [this] {
              ++caesuraStopCalls_;
              return false;
          },
          [this] { ++conductorCaesuraCalls_; }),
      streams_(showData), howToPlay_(userControls)
{
}

HarnessMidiShowControl::HarnessMidiShowControl(ActiveSongNumber& activeSongNumber,
                                               const vell_midi::ShowData& showData,
                                               vell_midi::UserControls& userControls, vell_midi::MidiClock& clock,
                                               Unbound)
    : MidiShowControl(activeSongNumber, showData, userControls, clock, {}, {}, {}), streams_(showData),
      howToPlay_(userControls)
{
}

HarnessMidiShowControl::~HarnessMidiShowControl()
{
    notify::callbackDispatcher.RemoveCallbacksForTarget(static_cast<MidiShowControl*>(this));
}

// Three separate loads: while another thread runs callbacks, the counts may belong to different
// moments.
HarnessMidiShowControl::Calls HarnessMidiShowControl::GetCalls() const
{
    return {attaccaCalls_.load(), caesuraStopCalls_.load(), conductorCaesuraCalls_.load()};
}

HarnessMidiShowControl::State HarnessMidiShowControl::GetState()
{
    std::lock_guard<kit::RecursiveMutex> lock(flowLock_);
    // Filled by position: the order must match State, where two swapped flags would still compile.
    return {ticksPerClock_,    lastBufferTickIndex_, caesuraStopTickIndex_, expectsPickupBeat_,
            pickupCountdown_,  conductorMode_,       conductorModeIdle_,    hitCaesuraInAutoPilot_};
}
