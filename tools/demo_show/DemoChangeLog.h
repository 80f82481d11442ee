#pragma once

#include "DemoSong.h"
#include "vell_core/ChangeLog.h"

#include <vector>

namespace demo_show {

// The demo show's change log, version 1.0: the performance edits an operator
// would make to these songs, at least one of every kind.
CL::ChangeLog DemoChangeLog(const std::vector<DemoSong>& songs);

} // namespace demo_show
