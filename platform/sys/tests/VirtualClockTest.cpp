/*
 * Runs two participant threads against a VirtualClock and checks what each sees when it wakes.
 * Time moves only when the test thread calls AdvanceTo, so the order of the log entries is fixed
 * and can be compared exactly. The second test needs no other thread: it checks that an early
 * Unpark and a past deadline both let Park return.
 */
#include "sys/VirtualClock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using sys::VirtualClock;

namespace {

struct Log {
    std::mutex mutex;
    std::vector<std::pair<std::string, int64_t>> entries;
    void Add(std::string who, int64_t t)
    {
        std::lock_guard<std::mutex> lock(mutex);
        entries.emplace_back(std::move(who), t);
    }
};

// Parks until each deadline and records the time it sees on waking.
std::thread Participant(VirtualClock& clock, std::unique_ptr<sys::Parker> parker, std::string name,
                        std::vector<int64_t> deadlines, Log& log)
{
    // The closure owns the parker, so the participant stays registered until its thread ends.
    return std::thread([&clock, &log, parker = std::move(parker), name, deadlines] {
        for (int64_t d : deadlines) {
            // Park may return before the deadline, so the time is checked again after each return.
            while (clock.Now() < d)
                parker->Park(d);
            log.Add(name, clock.Now());
        }
        parker->Park();  // until released at the end of the test
    });
}

}  // namespace

TEST(VirtualClock, ParticipantsRunInDeadlineOrderAndSeeTheirDeadline)
{
    VirtualClock clock;
    Log log;
    // Both are registered before either thread starts, so AdvanceTo waits even for one that has
    // not reached its first Park.
    auto parkerA = clock.CreateParker();
    auto parkerB = clock.CreateParker();
    // Taken before the move; they stay valid because each thread keeps its parker until it is
    // released below.
    sys::Parker* a = parkerA.get();
    sys::Parker* b = parkerB.get();
    std::thread ta = Participant(clock, std::move(parkerA), "A", {10, 30, 50}, log);
    std::thread tb = Participant(clock, std::move(parkerB), "B", {20, 40}, log);

    // Stops at 10, 20 and 30, then sets 35: three entries, with 40 still pending.
    clock.AdvanceTo(35);
    EXPECT_EQ(clock.Now(), 35);
    {
        // Scoped, because AdvanceTo must not run while this thread holds a mutex the participants
        // need for logging.
        std::lock_guard<std::mutex> lock(log.mutex);
        EXPECT_EQ(log.entries.size(), 3u);
    }
    clock.AdvanceTo(100);
    EXPECT_EQ(clock.Now(), 100);

    const std::vector<std::pair<std::string, int64_t>> expected{
        {"A", 10}, {"B", 20}, {"A", 30}, {"B", 40}, {"A", 50}};
    EXPECT_EQ(log.entries, expected);

    a->Unpark();
    b->Unpark();
    ta.join();
    tb.join();
}

TEST(VirtualClock, UnparkBeforeParkIsNotLost)
{
    VirtualClock clock;
    auto parker = clock.CreateParker();
    parker->Unpark();
    parker->Park();      // returns at once through the kept permit
    parker->Park(-5);    // a deadline already reached returns at once
    EXPECT_EQ(clock.Now(), 0);
}
