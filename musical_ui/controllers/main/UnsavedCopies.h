#pragma once

#include <string>

class Interface;

namespace cmn {
class VELLVersion;
}

namespace vell::qt {

// Where the end of a run keeps what the show folder refused (a read-only or full folder):
// the folder "unsaved/<name of the show folder>" of the data folder, made when the first
// copy is written. A copy replaces an older one of the same name, atomically.
class UnsavedCopies {
public:
    UnsavedCopies(const std::string& dataFolder, const std::string& showFolder);

    // The active change log as version, named as its save in the show folder would be
    // ("<prefix>-<major>.<minor>.logdata"); returns the path written. Throws naming the
    // path and the reason.
    std::string KeepChangeLog(const cmn::VELLVersion& version) const;
    // The player's mix, named as in the show folder; returns the path written, empty
    // where the product has no mix. Throws naming the path and the reason.
    std::string KeepMix(Interface& player) const;

private:
    std::string folder_;
};

} // namespace vell::qt
