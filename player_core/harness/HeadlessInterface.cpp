#include "harness/HeadlessInterface.h"

#include "player_core/ShowControl.h"
#include "player_core/gui/GuiUpdateInstance.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/ShowData.h"

namespace {

// The product this program is: its caesuras play, the other product's do not.
constexpr long kVersionTarget = 1;

} // namespace

HeadlessInterface::HeadlessInterface(const std::string& showFolder, const std::string& settingsFolder,
                                     RemoteCommands remoteCommands)
    : Interface(showFolder, settingsFolder)
{
    Initialize();
    SetVersionTarget(kVersionTarget);
    player_ = std::make_unique<SteppingPlayer>(showFolder, GetShowData());
    auto feed = std::make_unique<HarnessGuiUpdate>(*player_);
    feed_ = feed.get();
    SetGuiUpdate(std::move(feed));
    // A show without songs loads none, as the program's window does.
    try {
        if (!GetShowData().GetSongs().empty())
            player_->LoadSong(GetShowData().GetSongs().begin()->first);
    } catch (...) {
        // The feed refers to the player, which goes with this failed construction.
        gui::ResetGuiUpdateIfInstalled(feed_);
        throw;
    }
    if (remoteCommands == RemoteCommands::Enabled)
        EnableRemoteCommands();
}

// A command in flight uses the player: it must be over before the player goes.
HeadlessInterface::~HeadlessInterface()
{
    notify::callbackDispatcher.RemoveCallbacksForTarget(static_cast<Interface*>(this));
    gui::ResetGuiUpdateIfInstalled(feed_);
    player_.reset();
}

Interface::SongNames HeadlessInterface::GetSongNamesBySongNumber()
{
    SongNames names;
    for (const auto& [number, song] : GetShowData().GetSongs())
        names[number] = song.GetTitle();
    return names;
}

uint32_t HeadlessInterface::GetCurrentStartTickIndex()
{
    return GetSongStartTickIndex(GetCurrentSongNumber());
}

void HeadlessInterface::SetOscControlDefaultPort(uint16_t) {}

void HeadlessInterface::DoOscProcessing(bool on)
{
    player_->GetShowControl().DoOscProcessing(on);
}

SteppingPlayer::Report HeadlessInterface::Step()
{
    SteppingPlayer::Report report = player_->Advance();
    feed_->Release();
    return report;
}
