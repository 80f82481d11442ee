#pragma once

#include "player_core/LoopEvent.h"

#include <cstdint>
#include <list>

// The loops active at the flow control's playhead, nested ones included, kept in the
// LoopEvent order so that the first element is the innermost loop that ends next.
// Canceled loops stay until removed but are skipped by every "first" query and every
// presence query except GetHasRepeat. It takes no lock: its owner locks around it.
class LoopEventList {
public:
    // False, changing nothing, when an equal event is present.
    bool InsertLoopEvent(const LoopEvent& event);

    // Counting only the loops that are not canceled.
    uint64_t GetSize() const;
    bool IsEmpty() const;

    // The first loop that is not canceled (of the kind named); std::logic_error when none.
    LoopEvent& GetFirstLoopEvent();
    LoopEvent& GetFirstVampLoopEvent();
    LoopEvent& GetFirstVampOrRepeat();

    bool GetHasVamp() const;
    // Canceled repeats count too.
    bool GetHasRepeat() const;
    bool GetHasVampOrFermata() const;
    bool HasVampOrRepeat() const;

    // Cancels the first vamp that is not canceled, if any.
    void CancelVamp();
    void Clear();
    void RemoveCanceledEvents();
    void RemoveCanceledEventsEndingOnOrBefore(uint32_t tick);
    void RemoveCanceledEventsStartingAfter(uint32_t tick);
    void RemoveCanceledVamps();
    // Every event equal to the first fermata, canceled or not.
    void RemoveFermata();
    // The canceled vamps, then every event equal to the first vamp.
    void RemoveVamp();
    // The first element, canceled or not; nothing on an empty list.
    void RemoveFirstLoopEvent();
    // Removes elements from the front while the front does not cover tick (start <= tick < end).
    void RemoveInactiveEvents(uint32_t tick);

    // "Loops: size=<every element>" and each element on its own line.
    void print_loops() const;

private:
    void RemoveEqualToFirst_(uint8_t type);

    std::list<LoopEvent> events_;
};

void print_loops(const LoopEventList& list);
