/*
 * Opens a show without sound and ties its parts together in a fixed order: show data, change log
 * and its repairs, caesura setting, player, and last the GUI feed, which is built over the player.
 * Each step then pairs one advance of the player with one pass of the feed.
 */
#include "harness/HeadlessShow.h"

#include "player_core/gui/GuiUpdateInstance.h"

#include "vell_core/CaesuraVersionTarget.h"
#include "vell_core/CreateChangeLog.h"
#include "vell_core/FixInvertedPairedEvents.h"

#include <filesystem>

namespace {

// The product this program is: its caesuras play, the other product's do not.
constexpr uint32_t kCaesuraVersionTarget = 1;

} // namespace

HeadlessShow::HeadlessShow(const std::string& showDataPath, const std::string& changeLogPath,
                           const PlayerFactory& makePlayer)
    : showData_(std::make_unique<vell_midi::ShowData>(showDataPath))
{
    CL::CreateChangeLog(changeLogPath);
    CL::FixInvertedPairedEvents(*showData_, repairs_);
    CL::SetCaesuraVersionTarget(kCaesuraVersionTarget);
    const std::string showFolder = std::filesystem::path(showDataPath).parent_path().string();
    // An empty factory gives a plain SteppingPlayer. A supplied one must return a player, because
    // the feed is built from *player_ right after.
    player_ =
        makePlayer ? makePlayer(showFolder, *showData_) : std::make_unique<SteppingPlayer>(showFolder, *showData_);
    auto feed = std::make_unique<HarnessGuiUpdate>(*player_);
    feed_ = feed.get();
    SetGuiUpdate(std::move(feed));
}

HeadlessShow::~HeadlessShow()
{
    // The feed was constructed over *player_, so it has to go while the player still exists.
    gui::ResetGuiUpdateIfInstalled(feed_);
    player_.reset();
}

SteppingPlayer::Report HeadlessShow::Step()
{
    SteppingPlayer::Report report = player_->Advance();
    feed_->Release();
    return report;
}

std::unique_ptr<HeadlessShow> OpenHeadless(const std::string& showDataPath, const std::string& changeLogPath,
                                           const HeadlessShow::PlayerFactory& makePlayer)
{
    return std::make_unique<HeadlessShow>(showDataPath, changeLogPath, makePlayer);
}
