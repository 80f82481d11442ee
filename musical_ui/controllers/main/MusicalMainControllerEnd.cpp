// The main window's side of the end of a run that nobody can be asked about (a quit
// signal, a lost display): the unsaved edits and the mix are written, in the show folder
// where it takes them, else as copies in the data folder, which the next start names.
#include "controllers/main/MusicalMainController.h"

#include "musical_ui/PlayerFactory.h"
#include "musical_ui/ShowManager.h"
#include "controllers/editing/EditModel.h"
#include "controllers/main/UnsavedCopies.h"

#include "player_core/Interface.h"
#include "vell_core/VELLVersion.h"

#include <exception>
#include <iostream>
#include <memory>
#include <vector>

namespace vell::qt {

// Once per run: an end that comes on top of another (a lost display right after a quit
// signal) is the same end, and what was kept then is what it tells.
EndSaves MusicalMainController::SaveAtEnd()
{
    if (endSaves_)
        return *endSaves_;
    runEnding_ = true;
    EndSaves saves;
    if (versionCallRunning_)
        saves.outcome = "the web request still running was abandoned; ";
    UnsavedCopies copies(productDescription_->GetDataFolder(), showFolder_);
    saves.outcome += SaveEditsAtEnd_(copies, saves.allInPlace);
    const std::string mix = SaveMixAtEnd_(copies, saves.allInPlace);
    if (!mix.empty())
        saves.outcome += "; " + mix;
    endSaves_ = saves;
    return saves;
}

// Only the file is written and the log marked saved: the views are not told, the run ends.
std::string MusicalMainController::SaveEditsAtEnd_(UnsavedCopies& copies, bool& allInPlace)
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
        editModel_->SetChangeLogNeedsSave(false);
        allInPlace = true;
        return "the unsaved edits were saved as version " + next.GetAsString();
    } catch (const std::exception& e) {
        refused = e.what();
    }
    try {
        const std::string copy = copies.KeepChangeLog(next);
        editModel_->SetChangeLogNeedsSave(false);
        return "the unsaved edits could not be saved in the show folder (" + refused + "); they were kept as version " +
               next.GetAsString() + " in \"" + copy + "\"";
    } catch (const std::exception& e) {
        return "the unsaved edits could not be saved (" + refused + "), nor kept in the data folder (" + e.what() +
               "): they are lost";
    }
}

std::string MusicalMainController::SaveMixAtEnd_(UnsavedCopies& copies, bool& allInPlace)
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
        const std::string copy = copies.KeepMix(*playerInterface_);
        return "the mix could not be saved in the show folder (" + refused + "); it was kept in \"" + copy + "\"";
    } catch (const std::exception& e) {
        return "the mix could not be saved (" + refused + "), nor kept in the data folder (" + e.what() +
               "): it is lost";
    }
}

void MusicalMainController::TellOfKeptCopies_()
{
    std::vector<std::string> folders;
    try {
        folders = UnsavedCopies(productDescription_->GetDataFolder(), showFolder_).TakeUntold();
    } catch (const std::exception& e) {
        std::cerr << "The copies that earlier runs kept could not be looked for: " << e.what() << std::endl;
        return;
    }
    for (const std::string& folder : folders) {
        const std::string line =
            "Edits of an earlier run that could not be saved in the show folder are kept in \"" + folder + "\".";
        std::cerr << line << std::endl;
        keptCopiesText_ += (keptCopiesText_.empty() ? "" : "\n") + line;
    }
}

} // namespace vell::qt
