/*
 * Checks the order, timeout, cancel and failure results of WaitSet. The blocking cases run WaitAny
 * on a second thread and do not depend on who comes first, since a flag or a cancel is kept until
 * a wait sees it.
 */
#include "sys/WaitSet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>

using sys::WaitSet;
using namespace std::chrono_literals;

TEST(WaitSet, ReturnsLowestSetIndexAndClearsIt)
{
    WaitSet set(3);
    set.Set(2);
    set.Set(0);
    set.Set(2);  // auto-reset flags do not count
    EXPECT_EQ(set.WaitAny(0ms), 0);
    EXPECT_EQ(set.WaitAny(0ms), 2);
    EXPECT_EQ(set.WaitAny(0ms), WaitSet::kTimeout);
    EXPECT_EQ(set.WaitAny(20ms), WaitSet::kTimeout);
    EXPECT_THROW(set.Set(3), std::out_of_range);
}

TEST(WaitSet, BlockedWaiterIsWokenBySet)
{
    WaitSet set(3);
    // With launch::async the wait gets its own thread; a deferred call would start only at get().
    auto waiter = std::async(std::launch::async, [&] { return set.WaitAny(); });
    set.Set(1);
    EXPECT_EQ(waiter.get(), 1);
}

TEST(WaitSet, CancelWakesBlockedWaiterAndEndsEveryLaterWait)
{
    WaitSet set(2);
    auto waiter = std::async(std::launch::async, [&] { return set.WaitAny(); });
    set.Cancel();
    EXPECT_EQ(waiter.get(), WaitSet::kCancelled);
    // A flag set after Cancel does not win over it.
    set.Set(0);
    EXPECT_EQ(set.WaitAny(), WaitSet::kCancelled);
    EXPECT_EQ(set.WaitAny(), WaitSet::kCancelled);
}

TEST(WaitSet, InjectedFailureFailsTheNextWaitOnly)
{
    WaitSet set(2);
    // Set before the failure, to show that the failed wait leaves the flag for the next one.
    set.Set(1);
    set.InjectFailure();
    EXPECT_EQ(set.WaitAny(), WaitSet::kFailed);
    EXPECT_EQ(set.WaitAny(), 1);
    EXPECT_EQ(set.WaitAny(0ms), WaitSet::kTimeout);
}
