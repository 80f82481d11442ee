/*
 * Opens a show in order of dependency and takes it apart in reverse. The show data is loaded and
 * repaired before the player is built; the player is given the data and the clock by reference, so
 * both must outlive it. The feed is built on the player and handed to the process-wide
 * installation, leaving a plain pointer here for access and removal.
 */
#include "midi_harness/MidiHeadlessShow.h"

#include "player_core/gui/GuiUpdateInstance.h"

#include "vell_core/CaesuraVersionTarget.h"
#include "vell_core/CreateChangeLog.h"
#include "vell_core/FixInvertedPairedEvents.h"
#include "vell_midi/StandardMidiClockImpl.h"

#include <filesystem>

namespace {

// The product this program is: its caesuras play, the other product's do not.
constexpr uint32_t kCaesuraVersionTarget = 1;

} // namespace

MidiHeadlessShow::MidiHeadlessShow(const std::string& showDataPath, const std::string& changeLogPath,
                                   std::unique_ptr<vell_midi::MidiClock> clock,
                                   HarnessMidiPlayer::Callbacks callbacks)
    : showData_(std::make_unique<vell_midi::ShowData>(showDataPath)), clock_(std::move(clock))
{
    CL::CreateChangeLog(changeLogPath);
    std::string repairs;
    CL::FixInvertedPairedEvents(*showData_, repairs);
    CL::SetCaesuraVersionTarget(kCaesuraVersionTarget);
    if (!clock_)
        clock_ = std::make_unique<vell_midi::StandardMidiClockImpl>();
    const std::string showFolder = std::filesystem::path(showDataPath).parent_path().string();
    player_ = std::make_unique<HarnessMidiPlayer>(showFolder, *showData_, *clock_, callbacks);
    auto feed = std::make_unique<HarnessGuiUpdate>(*player_);
    // The address is taken before the move empties feed.
    feed_ = feed.get();
    SetGuiUpdate(std::move(feed));
}

MidiHeadlessShow::~MidiHeadlessShow()
{
    // The feed was built on the player, so it goes first.
    gui::ResetGuiUpdateIfInstalled(feed_);
    player_.reset();
}
