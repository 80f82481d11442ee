#pragma once

#include "vell_networking/DownloadPlan.h"

#include <string>

namespace vell::qt {

// What the user is told after the files of plan were downloaded: which change log
// version arrived (the last "LOG" entry's) and whether other show files were replaced.
// Empty for an empty plan.
std::string RepairNotice(const DownloadPlan& plan);

} // namespace vell::qt
