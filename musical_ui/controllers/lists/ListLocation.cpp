/*
 * Replaces the bar text once the tick exceeds the current song's length; a tick equal to the
 * length keeps it.
 */
#include "controllers/lists/ListLocation.h"

#include "musical_ui/ShowManager.h"

namespace vell::qt {

std::string ListLocation(ShowManager& show, uint32_t tick, const std::string& barText)
{
    return tick > show.GetSongLength(show.GetCurrentSongNumber()) ? kPastTheEnd : barText;
}

} // namespace vell::qt
