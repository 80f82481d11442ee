/*
 * Checks which GUI events a tempo change sends, and with which numbers, by recording them while
 * tempos are set directly or reported through the callback dispatcher. Each test builds the
 * observer before the object under test and takes the recorded events after each step, so an
 * expectation covers that step alone.
 */
#include "midi_app_core/TempoDifference.h"

#include "harness/RecordingGuiObserver.h"

#include "vell_core/CallbackDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using notify::GuiEventKind;
using Sent = std::vector<std::pair<GuiEventKind, int>>;

// Keeps only kind and value of each event, in the order sent, so that a whole step compares with
// one list.
Sent Take(RecordingGuiObserver& observer)
{
    Sent sent;
    for (const RecordingGuiObserver::Event& event : observer.Take())
        sent.emplace_back(event.kind, event.value);
    return sent;
}

// Halves round away from zero: 2.5 % becomes 3, -2.5 % becomes -3.
TEST(TempoDifference, SendsTheActualTempoAndItsDifferenceFromTheTargetInPercent)
{
    RecordingGuiObserver observer;
    TempoDifference difference;
    // No target is set, so these count from 120: 126 is 6 above, 6 / 120 = 5 %, and 123 is 3
    // above, 2.5 %.
    for (const auto& [actual, percent] : std::vector<std::pair<double, int>>{{126, 5}, {114, -5}, {123, 3}, {117, -3}}) {
        SCOPED_TRACE(actual);
        difference.SetActualBpm(actual);
        const Sent expected = {{GuiEventKind::StatusActualTempo, static_cast<int>(actual)},
                               {GuiEventKind::StatusTempoDifference, percent}};
        EXPECT_EQ(Take(observer), expected);
    }
}

TEST(TempoDifference, ListensToTheTempoReportsFromATargetOf120)
{
    RecordingGuiObserver observer;
    TempoDifference difference;
    double actual = 132.0;
    notify::callbackDispatcher.Notify(notify::names::reportActualTempo, &actual);
    EXPECT_EQ(Take(observer), (Sent{{GuiEventKind::StatusActualTempo, 132}, {GuiEventKind::StatusTempoDifference, 10}}));
    // The 132 reported before still counts: 21.6 / 110.4 is 19.6 %, sent as 20, while the target
    // itself is sent as 110.
    double target = 110.4;
    notify::callbackDispatcher.Notify(notify::names::reportTargetTempo, &target);
    EXPECT_EQ(Take(observer), (Sent{{GuiEventKind::StatusTargetTempo, 110}, {GuiEventKind::StatusTempoDifference, 20}}));
}

// The percentage would divide by the target.
TEST(TempoDifference, SendsNoDifferenceWhileTheTargetIsNotPositive)
{
    RecordingGuiObserver observer;
    TempoDifference difference;
    difference.SetTargetBpm(0.0);
    difference.SetActualBpm(100.0);
    EXPECT_EQ(Take(observer), (Sent{{GuiEventKind::StatusTargetTempo, 0}, {GuiEventKind::StatusActualTempo, 100}}));
    // The actual tempo of 100 was kept while no difference could be sent: 20 / 80 gives 25 %.
    difference.SetTargetBpm(80.0);
    EXPECT_EQ(Take(observer), (Sent{{GuiEventKind::StatusTargetTempo, 80}, {GuiEventKind::StatusTempoDifference, 25}}));
}

} // namespace
