/*
 * Exercises LoopEventList through its public calls: how it orders loops, refuses duplicates,
 * treats canceled events and prints itself. Events come from the Loop helper, and each test fills
 * lists of its own. Canceling only marks an event: the size and the first-event queries pass over
 * it at once, but it stays stored until it is removed, and several expectations turn on that gap.
 */
#include "player_core/LoopEventList.h"

#include "vell_core/EditNameByVellEventCode.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

LoopEvent Loop(uint32_t start, uint32_t end, uint8_t type = '@', int32_t maxCount = 0)
{
    LoopEvent loop;
    loop.start = start;
    loop.end = end;
    loop.type = type;
    loop.maxCount = maxCount;
    return loop;
}

// print_loops writes to standard output, so gtest's capture is wrapped around the call; a capture
// has to be ended before the next one can start.
std::string Printed(const LoopEventList& list)
{
    testing::internal::CaptureStdout();
    print_loops(list);
    return testing::internal::GetCapturedStdout();
}

TEST(LoopEventList, AnEqualEventIsRefusedEvenWhenCanceledUntilRemoved)
{
    LoopEventList list;
    ASSERT_TRUE(list.InsertLoopEvent(Loop(1920, 3840)));
    list.GetFirstLoopEvent().count = 3;
    // Only maxCount differs from the stored loop, so neither it nor count takes part in equality.
    // The refusal must also leave the stored count of 3 alone.
    EXPECT_FALSE(list.InsertLoopEvent(Loop(1920, 3840, '@', 5)));
    EXPECT_EQ(list.GetSize(), 1u);
    EXPECT_EQ(list.GetFirstLoopEvent().count, 3);

    list.CancelVamp();
    EXPECT_FALSE(list.InsertLoopEvent(Loop(1920, 3840))) << "the canceled copy is equal";
    list.RemoveCanceledEvents();
    EXPECT_TRUE(list.InsertLoopEvent(Loop(1920, 3840)));
    // The old element had reached 3, so a count of 1 proves that a new element was stored.
    EXPECT_EQ(list.GetFirstLoopEvent().count, 1);
}

TEST(LoopEventList, OnlyCanceledEventsCountAsEmpty)
{
    LoopEventList list;
    list.InsertLoopEvent(Loop(0, 960, '@'));
    list.InsertLoopEvent(Loop(0, 1920, 'A', 2));
    list.CancelVamp();
    // CancelVamp has already hidden the '@' loop, so the first event is now the 'A' loop, and the
    // returned reference cancels it in place.
    list.GetFirstLoopEvent().canceled = true;

    EXPECT_EQ(list.GetSize(), 0u);
    EXPECT_TRUE(list.IsEmpty());
    // This query still reports the repeat canceled through its field, while HasVampOrRepeat below
    // does not.
    EXPECT_TRUE(list.GetHasRepeat());
    EXPECT_FALSE(list.GetHasVamp());
    EXPECT_FALSE(list.HasVampOrRepeat());
    try {
        list.GetFirstLoopEvent();
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "LoopEventList is empty");
    }
    EXPECT_THROW(list.GetFirstVampLoopEvent(), std::logic_error);
    EXPECT_THROW(list.GetFirstVampOrRepeat(), std::logic_error);
}

TEST(LoopEventList, TheLoopThatEndsNextComesFirst)
{
    struct Case {
        LoopEvent a, b, first;
    };
    const std::vector<Case> cases = {
        {Loop(0, 100), Loop(50, 100), Loop(50, 100)}, // same end: the inner (later) start first
        {Loop(0, 80), Loop(50, 100), Loop(0, 80)},
        {Loop(0, 100, 'M'), Loop(0, 100, '@'), Loop(0, 100, '@')},
    };
    for (const Case& c : cases) {
        // Both insertion orders must give the same first loop, so the result can't depend on which
        // came in first. With equal ranges the type decides, and '@' precedes 'M'.
        for (bool swapped : {false, true}) {
            LoopEventList list;
            list.InsertLoopEvent(swapped ? c.b : c.a);
            list.InsertLoopEvent(swapped ? c.a : c.b);
            EXPECT_EQ(list.GetFirstLoopEvent(), c.first) << c.a.start << "-" << c.a.end << " and " << c.b.start
                                                         << "-" << c.b.end << (swapped ? " swapped" : "");
        }
    }
}

TEST(LoopEventList, RemovalsTakeWhatTheyNameAndNothingElse)
{
    LoopEventList list;
    list.InsertLoopEvent(Loop(0, 20));        // does not cover 30
    list.InsertLoopEvent(Loop(0, 60, 'M'));   // covers 30
    list.InsertLoopEvent(Loop(70, 200, 'A')); // does not cover 30, but is not at the front
    list.RemoveInactiveEvents(30);
    EXPECT_EQ(list.GetSize(), 2u);
    EXPECT_EQ(list.GetFirstLoopEvent(), Loop(0, 60, 'M'));

    list.RemoveFermata();
    EXPECT_EQ(list.GetFirstLoopEvent(), Loop(70, 200, 'A'));
    list.RemoveFirstLoopEvent();
    EXPECT_TRUE(list.IsEmpty());
    list.RemoveFirstLoopEvent(); // an empty list stays empty
    list.RemoveVamp();
    list.RemoveFermata();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(LoopEventList, PrintsEveryElementWithItsEditName)
{
    LoopEventList list;
    list.InsertLoopEvent(Loop(7680, 9600, 'A', 2));
    list.InsertLoopEvent(Loop(1920, 3840));
    // The loop inserted last ends at 3840, before 9600, so it is the one canceled here and the
    // first one printed.
    list.GetFirstLoopEvent().canceled = true;
    // The header counts stored elements, so it says 2 although GetSize would leave out the
    // canceled one.
    EXPECT_EQ(Printed(list), "Loops: size=2\n"
                             "  type: Vamp, start: 1920, end: 3840, maxCount = 0, count = 1, canceled = 1\n"
                             "\n"
                             "  type: Repeat, start: 7680, end: 9600, maxCount = 2, count = 1, canceled = 0\n"
                             "\n\n\n");

    // The name map is shared, and a lookup with operator[] would add an entry for the unknown type
    // 'Z'. Comparing sizes shows that printing leaves the map as it was.
    const size_t names = codes::editNameByVellEventCode.size();
    LoopEventList unknown;
    unknown.InsertLoopEvent(Loop(0, 10, 'Z'));
    EXPECT_EQ(Printed(unknown),
              "Loops: size=1\n  type: , start: 0, end: 10, maxCount = 0, count = 1, canceled = 0\n\n\n\n");
    EXPECT_EQ(codes::editNameByVellEventCode.size(), names);
}

} // namespace
