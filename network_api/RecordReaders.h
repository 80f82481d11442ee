#pragma once

#include "ReadReply.h"
#include "vell_networking/ChangelogInfo.h"
#include "vell_networking/FileInfo.h"

namespace vell::networking {

// Readers of the records that also appear inside other replies; a mismatch throws
// vell::JsonError.
void ReadChangelogInfo(const vell::JsonValue& object, ChangelogInfo& info);
void ReadFileInfo(const vell::JsonValue& object, FileInfo& info);

} // namespace vell::networking
