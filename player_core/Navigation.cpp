/*
 * Finds the neighbouring song or marker for a position in the show and makes partial copies of a
 * timeline. The song searches pass over songs marked kSkip and throw at either end of the show;
 * the marker searches stop at the first match and so need markers in ascending abs_time().
 */
#include "player_core/vell_ext/Navigation.h"

#include "vell_core/ChangeLog.h"
#include "vell_core/SongLog.h"

#include <iterator>

namespace vell_ext {

// songNumber need not be a key itself, since the scan takes the first key ordered after it.
std::string get_song_after(const CL::ChangeLog& changeLog, const std::string& songNumber)
{
    const CL::ChangeLog::SongLogs& songs = changeLog.GetSongLogs();
    const kit::NumericStringCompare before;
    std::string after = songNumber;
    for (;;) {
        auto next = songs.begin();
        while (next != songs.end() && !before(after, next->first))
            ++next;
        if (next == songs.end())
            throw EndOfShow("no next song");
        if (next->second.GetAttacca() != CL::SongLog::kSkip)
            return next->first;
        // With songs 1, 2 (kSkip) and 3, a call for 1 meets 2, searches on from there and returns
        // 3.
        after = next->first;
    }
}

std::string get_song_before(const CL::ChangeLog& changeLog, const std::string& songNumber)
{
    const CL::ChangeLog::SongLogs& songs = changeLog.GetSongLogs();
    const kit::NumericStringCompare before;
    std::string from = songNumber;
    for (;;) {
        auto atOrAfter = songs.begin();
        while (atOrAfter != songs.end() && before(atOrAfter->first, from))
            ++atOrAfter;
        if (atOrAfter == songs.begin())
            throw StartOfShow("no previous song");
        // If every key orders before from, atOrAfter is end() and this yields the last song.
        const auto previous = std::prev(atOrAfter);
        if (previous->second.GetAttacca() != CL::SongLog::kSkip)
            return previous->first;
        from = previous->first;
    }
}

// A marker exactly at tick does not count: with markers at 100 and 200, tick 100 gives 200.
uint32_t get_next_marker_time(uint32_t tick, const CL::SongLog& songLog)
{
    const auto& markers = songLog.GetMarkers();
    if (markers.empty())
        throw NoNextMarker("no markers");
    for (const CL::Marker& marker : markers) {
        if (marker.abs_time() > tick)
            return marker.abs_time();
    }
    throw NoNextMarker("no next marker found");
}

uint32_t get_previous_marker_time(uint32_t tick, const CL::SongLog& songLog)
{
    // Stays 0 when no marker lies before tick, where the forward search would throw.
    uint32_t previous = 0;
    for (const CL::Marker& marker : songLog.GetMarkers()) {
        if (marker.abs_time() >= tick)
            break;
        previous = marker.abs_time();
    }
    return previous;
}

TL::Timeline copy_timeline(const TL::Timeline& timeline)
{
    // Only the parts assigned below are carried over; the rest of the copy stays default
    // constructed.
    TL::Timeline copy;
    copy.GetTempos() = timeline.GetTempos();
    copy.GetBarsBeats() = timeline.GetBarsBeats();
    copy.GetKeys() = timeline.GetKeys();
    copy.GetPageNums() = timeline.GetPageNums();
    copy.GetMeters() = timeline.GetMeters();
    return copy;
}

} // namespace vell_ext
