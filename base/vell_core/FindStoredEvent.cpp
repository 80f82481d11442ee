/*
 * Searches a song log and returns a pointer into it, valid only while the stored event stays in
 * place.
 */
#include "FindStoredEvent.h"

#include "ForEachEvent.h"

namespace vell_core_detail {

const cmn::VellEvent* FindStoredEvent(const CL::SongLog& song, const cmn::VellEvent& event)
{
    const cmn::VellEvent* found = nullptr;
    ForEachEvent(song, [&found, &event](const cmn::VellEvent& stored) {
        // ForEachEvent cannot be stopped early, so once a match is found the remaining visits
        // return here and the first match wins.
        if (found || stored.code() != event.code())
            return;
        if (event.EventId().empty() ? stored == event : stored.EventId() == event.EventId())
            found = &stored;
    });
    return found;
}

} // namespace vell_core_detail
