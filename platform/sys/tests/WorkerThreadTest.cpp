/*
 * Starts real threads and checks their name, scheduling policy, stop request, exception logging
 * and the two outcomes of StopWithin. Each blocking worker waits on a condition variable shared
 * with the test, which uses it to learn how far the worker has come before going on. Workers that
 * are joined may use the test's locals by reference, while the one that is let go shares ownership
 * of its state.
 */
#include "sys/WorkerThread.h"

#include "kit/ThreadNames.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

using sys::WorkerThread;

namespace {

// What a worker saw of itself, and a wait that only the stop request ends.
struct Probe {
    std::mutex mutex;
    std::condition_variable cv;
    bool stopSeen = false;
    std::optional<std::string> systemName;
    std::string registeredName;
    int policy = -1;

    // Runs on the worker itself, since the calls ask about the current thread. The results are
    // published together under the mutex, so a test that sees systemName set can read the name and
    // policy too.
    void Record()
    {
        // Zero-filled and larger than the 16 bytes Linux needs for a thread name with its
        // terminator.
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        sched_param param{};
        int p = -1;
        pthread_getschedparam(pthread_self(), &p, &param);
        std::lock_guard<std::mutex> lock(mutex);
        systemName = name;
        registeredName = kit::threadNames.GetNameOfCurrentThread();
        policy = p;
        cv.notify_all();
    }
};

}  // namespace

TEST(WorkerThread, IsNamedRunsUntilStopRequestedAndIsJoinedByItsDestructor)
{
    for (const auto priority : {WorkerThread::Priority::Normal, WorkerThread::Priority::High}) {
        Probe probe;
        {
            // Declared after probe, so it is destroyed, and its thread joined, before the probe it
            // uses.
            WorkerThread worker(
                "audio_fill_thread_long", priority,
                [&](const sys::StopToken& stop) {
                    probe.Record();
                    std::unique_lock<std::mutex> lock(probe.mutex);
                    probe.cv.wait(lock, [&] { return stop.StopRequested(); });
                    probe.stopSeen = true;
                },
                [&] {
                    // The stop flag is not guarded by this mutex. Taking it here keeps the
                    // notification from falling between the worker's check of the flag and its
                    // going to sleep, where it would be lost.
                    std::lock_guard<std::mutex> lock(probe.mutex);
                    probe.cv.notify_all();
                });
            // Declared after worker, so it is released before the worker's destructor runs;
            // otherwise wake and the worker would block on this mutex and the join would never
            // end.
            std::unique_lock<std::mutex> lock(probe.mutex);
            probe.cv.wait(lock, [&] { return probe.systemName.has_value(); });
            EXPECT_EQ(*probe.systemName, "audio_fill_thre");  // the system keeps 15 bytes
            EXPECT_EQ(probe.registeredName, "audio_fill_thread_long");
            EXPECT_FALSE(probe.stopSeen);
        }
        // Read without the lock because the destructor has joined the thread.
        EXPECT_TRUE(probe.stopSeen);
        if (priority == WorkerThread::Priority::Normal)
            EXPECT_EQ(probe.policy, SCHED_OTHER);
        else  // real-time where permitted, else the normal policy
            EXPECT_TRUE(probe.policy == SCHED_FIFO || probe.policy == SCHED_OTHER);
    }
}

TEST(WorkerThread, ExceptionEndsOnlyTheThreadAndIsLogged)
{
    testing::internal::CaptureStderr();
    {
        // The inner scope joins the thread before the captured text is read, so the log entry is
        // complete by then.
        WorkerThread worker("thrower", WorkerThread::Priority::Normal,
                            [](const sys::StopToken&) { throw std::runtime_error("boom in worker"); });
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[thrower]"), std::string::npos) << log;
    EXPECT_NE(log.find("boom in worker"), std::string::npos) << log;
}

// A worker held in a call that ignores the stop request, as one inside a sound server's
// call that never returns: StopWithin gives up on it and lets it go, counted, and its
// destructor does not wait for it; one that returns on the request is joined.
TEST(WorkerThread, StopWithinLetsGoAWorkerThatDoesNotReturnAndJoinsOneThatDoes)
{
    using namespace std::chrono_literals;
    // Owned jointly by the test, the release thread and the worker's function, so it lives as long
    // as the last of them, even after the worker is let go.
    struct Hold {
        std::mutex mutex;
        std::condition_variable cv;
        bool entered = false;
        bool released = false;
        bool returned = false;
    };
    const auto hold = std::make_shared<Hold>();
    // The count belongs to the whole process, so only its growth is checked.
    const int before = WorkerThread::LetGoCount();
    // Starts as true so that the later EXPECT_FALSE can pass only through StopWithin's result.
    bool stopped = true;
    // Should StopWithin wait without bound, the hold ends after a while and the
    // expectations below fail instead of the test hanging.
    std::thread release([hold] {
        std::unique_lock<std::mutex> lock(hold->mutex);
        hold->cv.wait_for(lock, 20s, [&] { return hold->released; });
        hold->released = true;
        hold->cv.notify_all();
    });
    {
        // No wake is given and the stop token is ignored, so only released ends this wait.
        WorkerThread worker("held", WorkerThread::Priority::Normal, [hold](const sys::StopToken&) {
            std::unique_lock<std::mutex> lock(hold->mutex);
            hold->entered = true;
            hold->cv.notify_all();
            hold->cv.wait(lock, [&] { return hold->released; });
            hold->returned = true;
            hold->cv.notify_all();
        });
        {
            // Makes sure StopWithin meets a worker already inside its hold, not one still
            // starting.
            std::unique_lock<std::mutex> lock(hold->mutex);
            hold->cv.wait(lock, [&] { return hold->entered; });
        }
        stopped = worker.StopWithin(100ms);
    }
    {
        std::unique_lock<std::mutex> lock(hold->mutex);
        // Still false only if neither StopWithin nor the destructor waited out the 20 s hold.
        EXPECT_FALSE(hold->released) << "the worker was waited for until its hold ended";
        EXPECT_FALSE(hold->returned);
        hold->released = true;
        hold->cv.notify_all();
        // Lets the thread that was let go finish with the hold before the test goes on.
        hold->cv.wait(lock, [&] { return hold->returned; });
    }
    release.join();
    EXPECT_FALSE(stopped);
    EXPECT_EQ(WorkerThread::LetGoCount(), before + 1);

    bool stopSeen = false;
    WorkerThread prompt(
        "prompt", WorkerThread::Priority::Normal,
        [&](const sys::StopToken& stop) {
            std::unique_lock<std::mutex> lock(hold->mutex);
            hold->cv.wait(lock, [&] { return stop.StopRequested(); });
            stopSeen = true;
        },
        [&] {
            std::lock_guard<std::mutex> lock(hold->mutex);
            hold->cv.notify_all();
        });
    // 60 s is only an upper bound; the call returns as soon as the worker does.
    EXPECT_TRUE(prompt.StopWithin(60s));
    EXPECT_TRUE(stopSeen);
    EXPECT_EQ(WorkerThread::LetGoCount(), before + 1);
}
