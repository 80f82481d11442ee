#pragma once

#include "vell_core/SongLog.h"

namespace vell_core_detail {

// Calls visit with every event of the song log, kind by kind.
template <typename SongLogType, typename Visit>
void ForEachEvent(SongLogType& song, Visit&& visit)
{
    auto each = [&visit](auto& events) {
        for (auto& event : events)
            visit(event);
    };
    each(song.GetVamps());
    each(song.GetRepeats());
    each(song.GetCuts());
    each(song.GetTranspositions());
    each(song.GetTempoScales());
    each(song.GetMarkers());
    each(song.GetClicks());
    each(song.GetFermatas());
    each(song.GetCaesuras());
    each(song.GetOscs());
    each(song.GetSfxs());
}

} // namespace vell_core_detail
