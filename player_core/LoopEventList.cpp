/*
 * Holds the loops in LoopEvent order, so the one that ends first stands at the front. Canceling
 * sets a flag and leaves the event in the list; lookups through FindActive pass over it until a
 * removal method erases it. The getters return references into the list: changing the flag or the
 * counts there does not affect the order, but a new start, end or type would break it.
 */
#include "player_core/LoopEventList.h"

#include "kit/CoutBuffer.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The values also decide the order: of loops with the same start and end, a vamp sorts before a
// repeat and a repeat before a fermata.
constexpr uint8_t kVamp = '@';
constexpr uint8_t kRepeat = 'A';
constexpr uint8_t kFermata = 'M';

// Events is deduced as const or not, so the const queries and the getters of mutable references
// share this search.
template <typename Events, typename Predicate>
auto FindActive(Events& events, Predicate predicate)
{
    return std::find_if(events.begin(), events.end(),
                        [&](const LoopEvent& event) { return !event.canceled && predicate(event); });
}

bool Any(const LoopEvent&)
{
    return true;
}

bool IsVamp(const LoopEvent& event)
{
    return event.type == kVamp;
}

bool IsVampOrRepeat(const LoopEvent& event)
{
    return event.type == kVamp || event.type == kRepeat;
}

bool IsVampOrFermata(const LoopEvent& event)
{
    return event.type == kVamp || event.type == kFermata;
}

} // namespace

// Equality ignores the canceled flag, so a canceled loop still in the list blocks a new one with
// the same start, end and type.
bool LoopEventList::InsertLoopEvent(const LoopEvent& event)
{
    if (std::find(events_.begin(), events_.end(), event) != events_.end())
        return false;
    events_.push_back(event);
    events_.sort(); // stable: the new element lands after equal-ordered ones
    return true;
}

uint64_t LoopEventList::GetSize() const
{
    return static_cast<uint64_t>(
        std::count_if(events_.begin(), events_.end(), [](const LoopEvent& event) { return !event.canceled; }));
}

bool LoopEventList::IsEmpty() const
{
    return FindActive(events_, Any) == events_.end();
}

// Throws std::logic_error if the list holds no active event; IsEmpty tells beforehand.
LoopEvent& LoopEventList::GetFirstLoopEvent()
{
    const auto found = FindActive(events_, Any);
    if (found == events_.end())
        throw std::logic_error("LoopEventList is empty");
    return *found;
}

LoopEvent& LoopEventList::GetFirstVampLoopEvent()
{
    const auto found = FindActive(events_, IsVamp);
    if (found == events_.end())
        throw std::logic_error("LoopEventList does not have a vamp.");
    return *found;
}

LoopEvent& LoopEventList::GetFirstVampOrRepeat()
{
    const auto found = FindActive(events_, IsVampOrRepeat);
    if (found == events_.end())
        throw std::logic_error("LoopEventList does not have a vamp or repeat.");
    return *found;
}

bool LoopEventList::GetHasVamp() const
{
    return FindActive(events_, IsVamp) != events_.end();
}

// A canceled repeat still counts here, unlike in HasVampOrRepeat.
bool LoopEventList::GetHasRepeat() const
{
    return std::any_of(events_.begin(), events_.end(), [](const LoopEvent& event) { return event.type == kRepeat; });
}

bool LoopEventList::GetHasVampOrFermata() const
{
    return FindActive(events_, IsVampOrFermata) != events_.end();
}

bool LoopEventList::HasVampOrRepeat() const
{
    return FindActive(events_, IsVampOrRepeat) != events_.end();
}

// Flags only the first active vamp; without one nothing happens.
void LoopEventList::CancelVamp()
{
    const auto found = FindActive(events_, IsVamp);
    if (found != events_.end())
        found->canceled = true;
}

void LoopEventList::Clear()
{
    events_.clear();
}

void LoopEventList::RemoveCanceledEvents()
{
    events_.remove_if([](const LoopEvent& event) { return event.canceled; });
}

// A loop that ends on the tick itself goes too, as its end is exclusive.
void LoopEventList::RemoveCanceledEventsEndingOnOrBefore(uint32_t tick)
{
    events_.remove_if([tick](const LoopEvent& event) { return event.canceled && event.end <= tick; });
}

void LoopEventList::RemoveCanceledEventsStartingAfter(uint32_t tick)
{
    events_.remove_if([tick](const LoopEvent& event) { return event.canceled && event.start > tick; });
}

void LoopEventList::RemoveCanceledVamps()
{
    events_.remove_if([](const LoopEvent& event) { return event.canceled && event.type == kVamp; });
}

void LoopEventList::RemoveFermata()
{
    RemoveEqualToFirst_(kFermata);
}

void LoopEventList::RemoveVamp()
{
    // With the canceled vamps gone, the first vamp found below is an active one.
    RemoveCanceledVamps();
    RemoveEqualToFirst_(kVamp);
}

// Takes the front event even if it is canceled, whereas GetFirstLoopEvent skips canceled ones.
void LoopEventList::RemoveFirstLoopEvent()
{
    if (!events_.empty())
        events_.pop_front();
}

// Stops at the first event that contains the tick and does not look behind it. With loops 0 to
// 100, 50 to 200 and 300 to 400, tick 120 removes only the first, while tick 250 empties the list.
void LoopEventList::RemoveInactiveEvents(uint32_t tick)
{
    while (!events_.empty() && !(events_.front().start <= tick && tick < events_.front().end))
        events_.pop_front();
}

void LoopEventList::print_loops() const
{
    kit::CoutBuffer buffer;
    // This size includes canceled events, unlike GetSize.
    buffer << "Loops: size=" << events_.size();
    for (const LoopEvent& event : events_)
        buffer << "\n  " << event;
    buffer << "\n\n" << kit::endl;
}

void LoopEventList::RemoveEqualToFirst_(uint8_t type)
{
    const auto first =
        std::find_if(events_.begin(), events_.end(), [type](const LoopEvent& event) { return event.type == type; });
    if (first == events_.end())
        return;
    const LoopEvent value = *first; // a copy: the removal erases the element it came from
    events_.remove(value);
}

void print_loops(const LoopEventList& list)
{
    list.print_loops();
}
