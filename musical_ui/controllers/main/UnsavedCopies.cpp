#include "controllers/main/UnsavedCopies.h"

#include "kit/Path.h"
#include "player_core/Interface.h"
#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/ChangeLog.h"
#include "vell_core/MakeDirectoryIfNeeded.h"
#include "vell_core/VELLVersion.h"

namespace vell::qt {

UnsavedCopies::UnsavedCopies(const std::string& dataFolder, const std::string& showFolder)
    : folder_(kit::path::Join(kit::path::Join(dataFolder, "unsaved"), kit::path::basename(showFolder)))
{
}

std::string UnsavedCopies::KeepChangeLog(const cmn::VELLVersion& version) const
{
    MakeDirectoryIfNeeded(folder_);
    CL::ChangeLog copy;
    {
        const CL::ActiveChangeLogShared access;
        copy = access.Get();
    }
    // The name a save beside the log's own file gives: its prefix up to the last '-'.
    const std::string base = kit::path::basename_no_ext(copy.GetPath());
    const std::string prefix = base.substr(0, base.rfind('-'));
    copy.SetVersion(version);
    return copy.Save(kit::path::Join(folder_, prefix + "-" + version.GetAsString() + ".logdata"));
}

std::string UnsavedCopies::KeepMix(Interface& player) const
{
    MakeDirectoryIfNeeded(folder_);
    return player.SaveMixerSettingsCopy(folder_);
}

} // namespace vell::qt
