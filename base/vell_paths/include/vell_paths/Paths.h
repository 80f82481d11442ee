#pragma once

#include <QString>

namespace vell::paths {

// The absolute per-user data base folder: $XDG_DATA_HOME when it is set, non-empty
// and absolute, else $HOME/.local/share. Creates nothing, needs no QCoreApplication
// and may be called from any thread.
QString UserDataBasePath();

// The absolute base folder of the shipped sound-effect data: $TESSALY_SFX_DATA when
// it is set, non-empty and absolute, else the folder "sfx-data" beside the running
// program. Needs no QCoreApplication and may be called from any thread.
QString SfxDataBasePath();

} // namespace vell::paths
