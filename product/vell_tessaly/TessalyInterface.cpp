/*
 * Builds the player and the mixer over one show's data, connects them to the OSC callback and the
 * GUI feed, and takes them down again. The mixer is constructed from the player, so it is made
 * second and released first. The song, tick and OSC calls forward to the show data, the flow
 * control or the callback.
 */
#include "vell_tessaly/TessalyInterface.h"

#include "player_core/gui/GuiUpdateInstance.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/ShowData.h"
#include "vell_core/VellLogException.h"

#include <atomic>
#include <exception>
#include <utility>

namespace vell {
namespace {

// This product's caesuras play; those only the other product plays do not.
constexpr long kVersionTarget = 1;

// Held in a function so that the index is initialised on first use, whatever the order of static
// initialisation.
std::atomic<uint8_t>& MidiDestinationIndex()
{
    static std::atomic<uint8_t> index{0};
    return index;
}

} // namespace

TessalyInterface::TessalyInterface(const std::string& showFolder, const std::string& settingsFolder,
                                   std::shared_ptr<PlayerOscCallback> oscCallback)
    : MidiInterface(showFolder, settingsFolder), oscCallback_(std::move(oscCallback))
{
    Initialize();
    SetVersionTarget(kVersionTarget);
    player_ = std::make_unique<TessalyPlayer>(MidiDestinationIndex().load(), showFolder, GetShowData());
    mixer_ = std::make_unique<TessalyShowMixer>(player_->GetActiveSongNumberRef(), GetShowData(), *player_);
    if (oscCallback_)
        player_->GetShowControl().SetOscCallback(oscCallback_);
    // The feed and the remote commands start last, when the player and the mixer they may reach
    // already exist.
    GetGuiUpdate().StartUpdateGenerator();
    EnableRemoteCommands();
}

TessalyInterface::~TessalyInterface()
{
    // Callbacks go first, so that no command arrives while the player shuts down or after it is
    // freed.
    RemoveCallbacks_();
    if (!player_->HasShutDown()) {
        // An exception leaving a destructor would end the program, so a failed shutdown is logged
        // and the teardown goes on.
        try {
            Shutdown();
        } catch (const std::exception& e) {
            VellLogException(e.what(), __FILE__, __LINE__);
        } catch (...) {
            VellLogException("Unknown exception.", __FILE__, __LINE__);
        }
    }
    mixer_.reset();
    player_.reset();
}

void TessalyInterface::RemoveCallbacks_()
{
    notify::callbackDispatcher.RemoveCallbacksForTarget(static_cast<Interface*>(this));
    notify::callbackDispatcher.RemoveCallbacksForTarget(static_cast<MidiInterface*>(this));
}

Interface::SongNames TessalyInterface::GetSongNamesBySongNumber()
{
    SongNames names;
    for (const auto& [number, song] : GetShowData().GetSongs())
        names[number] = song.GetTitle();
    return names;
}

uint32_t TessalyInterface::GetCurrentStartTickIndex()
{
    return player_->GetMidiShowControl().GetStartTickIndex();
}

void TessalyInterface::SetOscControlDefaultPort(uint16_t port)
{
    if (oscCallback_)
        oscCallback_->SetDefaultDestinationPort(port);
}

void TessalyInterface::DoOscProcessing(bool on)
{
    player_->GetShowControl().DoOscProcessing(on);
}

void TessalyInterface::SetMidiDestinationIndex(uint8_t index)
{
    MidiDestinationIndex() = index;
}

} // namespace vell
