/*
 * Ties the show control to this player's streams and clock: it passes its caesura handler to the
 * base class and stamps buffers with the clock time.
 */
#include "vell_tessaly/TessalyShowControl.h"

#include "vell_core/CallbackDispatcher.h"

namespace vell {

// The base gets the lambda before streams_ and howToPlay_ are bound, so it must not call it during
// construction.
TessalyShowControl::TessalyShowControl(ActiveSongNumber& activeSongNumber, const vell_midi::ShowData& showData,
                                       vell_midi::UserControls& userControls, vell_midi::MidiClock& clock,
                                       vell_midi::MidiStreamCollection& streams,
                                       vell_midi::HowToPlayWithMidiClock& howToPlay, std::function<bool()> attacca,
                                       std::function<bool()> caesuraStop)
    : MidiShowControl(activeSongNumber, showData, userControls, clock, std::move(attacca), std::move(caesuraStop),
                      [this] { OnCaesuraStop(); }),
      streams_(streams), howToPlay_(howToPlay)
{
}

TessalyShowControl::~TessalyShowControl()
{
    // Removes the callbacks registered under the base-class address.
    notify::callbackDispatcher.RemoveCallbacksForTarget(static_cast<MidiShowControl*>(this));
}

void TessalyShowControl::DoExtraBufferSettings_(vell_midi::MidiBuffer& buffer)
{
    buffer.SetClockTime(GetClockTime());
}

} // namespace vell
