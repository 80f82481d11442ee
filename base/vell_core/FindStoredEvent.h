#pragma once

#include "vell_core/SongLog.h"

namespace vell_core_detail {

// The event of the song's log that a change of event means: the one of the same code
// with the same id when the id is not empty, else the first one equal to it; null when
// there is none. So a stale copy of an event with an id still finds it.
const cmn::VellEvent* FindStoredEvent(const CL::SongLog& song, const cmn::VellEvent& event);

} // namespace vell_core_detail
