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

HeadlessShow::HeadlessShow(const std::string& showDataPath, const std::string& changeLogPath)
    : showData_(std::make_unique<vell_midi::ShowData>(showDataPath))
{
    CL::CreateChangeLog(changeLogPath);
    CL::FixInvertedPairedEvents(*showData_, repairs_);
    CL::SetCaesuraVersionTarget(kCaesuraVersionTarget);
    player_ = std::make_unique<SteppingPlayer>(std::filesystem::path(showDataPath).parent_path().string(),
                                               *showData_);
    auto feed = std::make_unique<HarnessGuiUpdate>(*player_);
    feed_ = feed.get();
    SetGuiUpdate(std::move(feed));
}

HeadlessShow::~HeadlessShow()
{
    gui::ResetGuiUpdateIfInstalled(feed_);
    player_.reset();
}

SteppingPlayer::Report HeadlessShow::Step()
{
    SteppingPlayer::Report report = player_->Advance();
    feed_->Release();
    return report;
}

std::unique_ptr<HeadlessShow> OpenHeadless(const std::string& showDataPath, const std::string& changeLogPath)
{
    return std::make_unique<HeadlessShow>(showDataPath, changeLogPath);
}
