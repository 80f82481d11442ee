#pragma once

#include <string>

namespace vell::qt {

// What the end of a run kept, for its one line ("the unsaved edits were saved as version
// 1.3", or where copies went and why), and whether all of it went where it belongs: false
// when the show folder refused something, or it was lost.
struct EndSaves {
    std::string outcome;
    bool allInPlace = true;
};

} // namespace vell::qt
