#pragma once

#include <QString>

namespace vell::paths {

// The absolute per-user data base folder: $XDG_DATA_HOME when it is set, non-empty
// and absolute, else $HOME/.local/share. Creates nothing, needs no QCoreApplication
// and may be called from any thread.
QString UserDataBasePath();

} // namespace vell::paths
