/*
 * Checks that a kit::Flag tells the thread that set it from the others: the setter passes straight
 * through a wait that holds other threads back, and clearing the flag ends both kinds of wait. The
 * tests hold the flag's mutex around setting, IsSetByOtherThread and the waits, but not around
 * IsSet and Clear.
 */
#include "kit/Flag.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

TEST(KitFlag, ASetFlagHoldsBackOnlyOtherThreads)
{
    kit::Flag flag("seek");
    {
        std::unique_lock<std::mutex> lock(flag.GetMutex());
        flag.SetForCurrentThread();
        EXPECT_FALSE(flag.IsSetByOtherThread());
        flag.WaitWhileSetByOtherThread(lock); // returns at once for the owner
    }
    EXPECT_TRUE(flag.IsSet());
    std::thread([&] {
        std::lock_guard<std::mutex> lock(flag.GetMutex());
        EXPECT_TRUE(flag.IsSetByOtherThread());
    }).join();
    flag.Clear();
    EXPECT_FALSE(flag.IsSet());
}

TEST(KitFlag, ClearWakesEveryWaiter)
{
    kit::Flag flag("stopping");
    {
        std::lock_guard<std::mutex> lock(flag.GetMutex());
        flag.SetForCurrentThread();
    }
    std::mutex mutex;
    std::condition_variable waitingChanged;
    int waiting = 0;
    std::vector<std::thread> waiters;
    // Neither waiter is the thread that set the flag, so both kinds of wait must block here.
    for (int i = 0; i < 2; ++i) {
        waiters.emplace_back([&, i] {
            std::unique_lock<std::mutex> lock(flag.GetMutex());
            {
                std::lock_guard<std::mutex> count(mutex);
                ++waiting;
            }
            waitingChanged.notify_one();
            // The flag's mutex is held until the wait begins, so the clear below comes after it.
            if (i == 0)
                flag.WaitWhileSet(lock);
            else
                flag.WaitWhileSetByOtherThread(lock);
        });
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Clearing before both threads have counted themselves could let a late one find the flag
        // already clear and pass without waiting.
        waitingChanged.wait(lock, [&] { return waiting == 2; });
    }
    flag.Clear();
    for (std::thread& waiter : waiters)
        waiter.join();
}
