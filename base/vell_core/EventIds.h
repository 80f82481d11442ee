#pragma once

#include "vell_core/ChangeLog.h"

#include <cstdint>
#include <set>
#include <string>

namespace vell_core_detail {

// The ids that events of the log's songs carry.
std::set<std::string> EventIdsInUse(const CL::ChangeLog& log);

// Whether some event of any song of the log carries the id.
bool IsEventIdInUse(const CL::ChangeLog& log, const std::string& id);

// A free id for a new event of that code at the tick: the edit name in lower case
// without blanks, ".", the tick ("vamp.1920"), with "-2", "-3", ... appended when that
// is taken; a sound effect's is "sfx." and the smallest positive number not taken.
// An empty text for a code without an edit name.
std::string SuggestEventId(const CL::ChangeLog& log, uint32_t tick, unsigned char code);

} // namespace vell_core_detail
