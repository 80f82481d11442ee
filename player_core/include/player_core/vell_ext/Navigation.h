#pragma once

#include "player_core/vell_ext/EndOfShow.h"
#include "player_core/vell_ext/NoNextMarker.h"
#include "player_core/vell_ext/StartOfShow.h"

#include "vell_core/Timeline.h"

#include <cstdint>
#include <string>

namespace CL {
class ChangeLog;
class SongLog;
} // namespace CL

// Moving between songs and markers. No state and no locks: the caller keeps the change
// log from changing while it calls them (shared access to the active change log).
namespace vell_ext {

// The next song in the show's order, passing over songs marked to be skipped; the
// given song need not exist. EndOfShow when there is none.
std::string get_song_after(const CL::ChangeLog& changeLog, const std::string& songNumber);
// The previous song likewise; StartOfShow when there is none.
std::string get_song_before(const CL::ChangeLog& changeLog, const std::string& songNumber);

// The first marker after tick (one at tick does not count); NoNextMarker when none.
uint32_t get_next_marker_time(uint32_t tick, const CL::SongLog& songLog);
// The last marker before tick; 0 when there is none (which looks like a marker at 0).
uint32_t get_previous_marker_time(uint32_t tick, const CL::SongLog& songLog);

// A new timeline with copies of the tempos, bars and beats, keys, page numbers and
// meters; its ticks and title are those of a new timeline.
TL::Timeline copy_timeline(const TL::Timeline& timeline);

} // namespace vell_ext
