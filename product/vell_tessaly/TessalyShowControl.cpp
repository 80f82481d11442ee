/*
 * Adds the audible click to the MIDI flow control. Once a song's change log has loaded, its
 * click-adjusted bars and beats go into clickTrack_; seeks then move the track's position, and
 * filling a buffer adds its clicks by tick.
 */
#include "vell_tessaly/TessalyShowControl.h"

#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/CallbackDispatcher.h"
#include "vell_core/ClickAdjustedBarsBeats.h"
#include "vell_core/SongData.h"

#include <mutex>

namespace vell {

// The last lambda captures this before the derived members exist, so the base must not call it
// during construction.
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
    notify::callbackDispatcher.RemoveCallbacksForTarget(static_cast<MidiShowControl*>(this));
}

// The grid as the operator hears it, the one the beats command prints: the written
// bars and beats with the click edits applied.
void TessalyShowControl::FinishLoadingSongLog_()
{
    MidiShowControl::FinishLoadingSongLog_();
    const vell_midi::SongData* song = songData_;
    // Without a song there is no grid to build, and clickTrack_ keeps what it held.
    if (song == nullptr)
        return;
    // Both locks are deferred so that std::lock can take them together, which avoids a deadlock
    // with a thread that takes them in the other order.
    std::unique_lock<kit::RecursiveMutex> flow(flowLock_, std::defer_lock);
    CL::ActiveChangeLogShared access(std::defer_lock);
    std::lock(flow, access);
    const TL::Timeline& timeline = song->GetTimeline();
    // The grid is computed from the click edits as they stand now; a later edit is heard only
    // after this runs again.
    clickTrack_.Load(TL::ClickAdjustedBarsBeats(timeline.GetBarsBeats(),
                                                access.Get().GetSongLog(song->GetSongNumber()).GetClicks(),
                                                timeline.GetMeters(), timeline.GetEndTickIndex(),
                                                song->GetTicksPerQuarterNote()));
}

// Takes no lock here, so the caller must already hold flowLock_.
void TessalyShowControl::SeekClicks_(uint32_t tick)
{
    clickTrack_.Seek(tick);
}

void TessalyShowControl::EnqueueClicks_(uint32_t tick, vell_midi::MidiBuffer& buffer)
{
    clickTrack_.Enqueue(tick, buffer);
}

} // namespace vell
