// The main window's side of the end of a run that nobody can be asked about (a quit
// signal, a lost display): the unsaved edits and the mix are written, in the show folder
// where it takes them, else as copies in the data folder.
#include "controllers/main/MusicalMainController.h"

#include "musical_ui/PlayerFactory.h"
#include "musical_ui/ShowManager.h"
#include "controllers/main/UnsavedCopies.h"

#include "player_core/Interface.h"
#include "vell_core/VELLVersion.h"

#include <exception>
#include <memory>

namespace vell::qt {

EndSaves MusicalMainController::SaveAtEnd()
{
    runEnding_ = true;
    EndSaves saves;
    if (versionCallRunning_)
        saves.outcome = "the web request still running was abandoned; ";
    saves.outcome += SaveEditsAtEnd_(saves.allInPlace);
    const std::string mix = SaveMixAtEnd_(saves.allInPlace);
    if (!mix.empty())
        saves.outcome += "; " + mix;
    return saves;
}

// Only the file is written: the views are not told, the run ends.
std::string MusicalMainController::SaveEditsAtEnd_(bool& allInPlace)
{
    if (!HasUnsavedChanges())
        return "there were no unsaved edits";
    allInPlace = false;
    cmn::VELLVersion next;
    try {
        next = NextMinorVersion_();
    } catch (const std::exception& e) {
        return std::string("the unsaved edits could not be saved: ") + e.what();
    }
    std::string refused;
    try {
        showHolder_->GetInterface()->SaveChangelog(next.GetMajor(), next.GetMinor());
        allInPlace = true;
        return "the unsaved edits were saved as version " + next.GetAsString();
    } catch (const std::exception& e) {
        refused = e.what();
    }
    try {
        const std::string copy =
            UnsavedCopies(productDescription_->GetDataFolder(), showFolder_).KeepChangeLog(next);
        return "the unsaved edits could not be saved in the show folder (" + refused + "); they were kept as version " +
               next.GetAsString() + " in \"" + copy + "\"";
    } catch (const std::exception& e) {
        return "the unsaved edits could not be saved (" + refused + "), nor kept in the data folder (" + e.what() +
               "): they are lost";
    }
}

std::string MusicalMainController::SaveMixAtEnd_(bool& allInPlace)
{
    mixerSaveTimer_.stop();
    mixSavedAtEnd_ = true;
    if (!playerInterface_)
        return {};
    std::string refused;
    try {
        playerInterface_->SaveMixerSettings();
        return {};
    } catch (const std::exception& e) {
        refused = e.what();
    }
    allInPlace = false;
    try {
        const std::string copy =
            UnsavedCopies(productDescription_->GetDataFolder(), showFolder_).KeepMix(*playerInterface_);
        return "the mix could not be saved in the show folder (" + refused + "); it was kept in \"" + copy + "\"";
    } catch (const std::exception& e) {
        return "the mix could not be saved (" + refused + "), nor kept in the data folder (" + e.what() +
               "): it is lost";
    }
}

} // namespace vell::qt
