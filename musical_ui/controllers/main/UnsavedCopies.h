#pragma once

#include <string>
#include <vector>

class Interface;

namespace cmn {
class VELLVersion;
}

namespace vell::qt {

// Where the end of a run keeps what the show folder refused (a read-only or full folder):
// "unsaved/<show folder's name> <hash>" in the data folder, the hash (eight hex digits of
// the show folder's whole path) telling apart shows whose folders have the same name. Each
// end keeps its copies in a folder of its own in there, named for the local time and made
// when its first copy is written; a name an earlier end took is never used again (a second
// end within the same second takes "<time> 2"), so nothing kept before is replaced. The
// copies have the names they have in the show folder, to be put back as they are. One
// object per end of a run.
class UnsavedCopies {
public:
    UnsavedCopies(const std::string& dataFolder, const std::string& showFolder);

    // The active change log as version, named as its save in the show folder would be
    // ("<prefix>-<major>.<minor>.logdata"); returns the path written. Throws naming the
    // path and the reason.
    std::string KeepChangeLog(const cmn::VELLVersion& version);
    // The player's mix, named as in the show folder; returns the path written, empty
    // where the product has no mix. Throws naming the path and the reason.
    std::string KeepMix(Interface& player);
    // The folders of earlier ends of this show that hold copies and were not told of
    // before, oldest first; each is marked as told (where the data folder takes the mark),
    // so that a start names it once. Throws naming the folder when it cannot be listed.
    std::vector<std::string> TakeUntold() const;

private:
    // This end's folder, made at the first call.
    const std::string& EndFolder_();

    std::string showCopies_;
    std::string endFolder_;
};

} // namespace vell::qt
