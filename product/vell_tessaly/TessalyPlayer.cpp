/*
 * Joins the standard MIDI player to the show's streams, position model and flow control. The flow
 * control gets two lambdas that call back into the player, one to load the next song and one to
 * seek to a caesura stop.
 */
#include "vell_tessaly/TessalyPlayer.h"

#include "player_core/gui/GuiUpdateInstance.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/VellLogException.h"

#include <exception>

namespace vell {

// showControl_ keeps references to streams_ and howToPlay_, so they must stay declared before it.
TessalyPlayer::TessalyPlayer(uint8_t port, const std::string& showFolder, const vell_midi::ShowData& showData)
    : StandardMidiPlayer(port, showFolder), streams_(showData), howToPlay_(GetUserControls()),
      showControl_(GetActiveSongNumberRef(), showData, GetUserControls(), GetMidiClock(), streams_, howToPlay_,
                   [this] { return LoadNextSongAttacca(); }, [this] { return SeekToCaesuraStop(); })
{
}

// The topics reach the player's operations, which use the members about to go.
TessalyPlayer::~TessalyPlayer()
{
    try {
        // Runs even after an explicit Shutdown, so the shutdown path must bear a second call.
        Shutdown();
    } catch (const std::exception& e) {
        VellLogException(e.what(), __FILE__, __LINE__);
    }
    notify::callbackDispatcher.RemoveCallbacksForTarget(static_cast<MidiPlayer*>(this));
    notify::callbackDispatcher.RemoveCallbacksForTarget(static_cast<Player*>(this));
}

void TessalyPlayer::Play()
{
    StandardMidiPlayer::Play();
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
        feed->Unpause();
}

void TessalyPlayer::Shutdown()
{
    shutDown_ = true;
    StandardMidiPlayer::Shutdown();
}

} // namespace vell
