#include "EditRules.h"

#include "EventIds.h"
#include "vell_core/EditNameByVellEventCode.h"
#include "vell_core/EditorError.h"

#include <algorithm>
#include <vector>

namespace vell_core_detail {
namespace {

template <typename T>
bool Overlaps(const CL::EventSequence<T>& events, const cmn::VellEvent& event)
{
    return std::any_of(events.begin(), events.end(), [&event](const T& other) {
        return event.start() < other.end() && other.start() < event.end();
    });
}

// The name the refusal gives the event's kind when the event overlaps another of a
// kind that forbids it; null otherwise.
const char* OverlappedKind(const CL::SongLog& song, const cmn::VellEvent& event)
{
    switch (event.code()) {
    case CL::Vamp::kCode:
        return Overlaps(song.GetVamps(), event) ? "vamp" : nullptr;
    case CL::Repeat::kCode:
        return Overlaps(song.GetRepeats(), event) ? "repeat" : nullptr;
    case CL::Cut::kCode:
        return Overlaps(song.GetCuts(), event) ? "cut" : nullptr;
    case CL::Fermata::kCode:
        return Overlaps(song.GetFermatas(), event) ? "skip" : nullptr;
    case CL::Click::kCode:
        return Overlaps(song.GetClicks(), event) ? "click" : nullptr;
    default:
        return nullptr;
    }
}

void CheckRange(const TL::Timeline& timeline, const cmn::VellEvent& event)
{
    if (event.IsPairedEvent()) {
        if (event.start() > event.end())
            throw CL::EditorError("The event would start after it ends.");
        if (event.start() == event.end())
            throw CL::EditorError("The event must not be empty.");
    }
    const uint32_t last = event.IsPairedEvent() ? event.end() : event.start();
    if (event.start() < timeline.GetStartTickIndex() || last > timeline.GetEndTickIndex())
        throw CL::EditorError("The event would lie outside the song.");
}

void CheckValue(const CL::ChangeLog& log, const TL::Timeline& timeline, const cmn::VellEvent& event)
{
    switch (event.code()) {
    case CL::Vamp::kCode:
    case CL::Repeat::kCode:
        if (event.int_value() < 0)
            throw CL::EditorError("The count must not be negative.");
        break;
    case CL::Click::kCode: {
        const std::vector<int> allowed = timeline.GetAllowedClickValuesAtTickIndex(event.start());
        if (std::find(allowed.begin(), allowed.end(), event.int_value()) == allowed.end())
            throw CL::EditorError("This click value is not allowed in the meter at the start of the range.");
        break;
    }
    case CL::TempoScale::kCode:
        if (!CL::TempoScale(event).ValueWithinRange())
            throw CL::EditorError("The tempo scale must be between 50% and 200%.");
        break;
    case CL::Osc::kCode: {
        const std::string network = CL::Osc(event).osc_properties().NetworkId();
        const auto& networks = log.GetNetworks();
        if (std::none_of(networks.begin(), networks.end(),
                         [&network](const CL::NetworkPath& path) { return path.NetworkId() == network; }))
            throw CL::EditorError("The OSC event names a network that does not exist.");
        break;
    }
    default:
        break;
    }
}

} // namespace

void RequireEditableCode(unsigned char code)
{
    if (codes::EditName(code).empty())
        throw CL::EditorError(kNotEditable);
}

void CheckEditedEvent(const CL::ChangeLog& log, const std::string& song, const TL::Timeline& timeline,
                      const cmn::VellEvent& event, bool newId)
{
    CheckRange(timeline, event);
    if (const char* kind = OverlappedKind(log.GetSongLog(song), event))
        throw CL::EditorError(std::string("Another ") + kind + " already covers part of this range.");
    if (newId && !event.EventId().empty() && IsEventIdInUse(log, event.EventId()))
        throw CL::EditorError("The event id \"" + event.EventId() + "\" is already in use.");
    CheckValue(log, timeline, event);
}

} // namespace vell_core_detail
