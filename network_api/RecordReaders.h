#pragma once

#include "JsonObjectReader.h"
#include "vell_networking/ChangelogInfo.h"
#include "vell_networking/FileInfo.h"

namespace vell::networking {

// Readers of the records that also appear inside other replies.
void ReadChangelogInfo(JsonObjectReader& object, ChangelogInfo& info);
void ReadFileInfo(JsonObjectReader& object, FileInfo& info);

} // namespace vell::networking
