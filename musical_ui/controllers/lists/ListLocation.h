#pragma once

#include <cstdint>
#include <string>

namespace vell {
class ShowManager;
}

namespace vell::qt {

inline constexpr char kPastTheEnd[] = "past end";

// The location a list shows for a tick of the player's current song: the song's bar and
// beat text of it, or kPastTheEnd for a tick past the song's end, for which the player's
// text would be that of the last bar and beat it knows, as if the event lay there.
std::string ListLocation(ShowManager& show, uint32_t tick, const std::string& barText);

} // namespace vell::qt
