/*
 * Checks the global callback dispatcher: order of calls, changes to the registrations during a
 * call, removal from another thread, and callbacks that throw. A target is just an address used as
 * a key, under which callbacks are added to topics; Notify runs a topic's callbacks on the calling
 * thread with an untyped payload, and RemoveCallbacksForTarget drops the target from all topics.
 * The callbacks append to or count in local variables, from which the tests read what ran.
 */
#include "TempFolder.h"

#include "kit/Split.h"
#include "kit/ThreadExceptionLog.h"
#include "vell_core/CallbackDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

using notify::callbackDispatcher;

TEST(CallbackDispatcher, RunsInOrderWhatIsStillRegisteredWhenItsTurnComes)
{
    // Only the addresses of a to d matter, as keys. late is both a key and the counter that makes
    // d register its extra callback once.
    int a = 0, b = 0, c = 0, d = 0, late = 0;
    std::vector<std::string> ran;
    callbackDispatcher.AddCallback(&a, "topic", [&](void*) {
        ran.push_back("a");
        // Removal waits for a running callback of the target, but here that callback is the
        // caller, so it must not wait for itself.
        callbackDispatcher.RemoveCallbacksForTarget(&a); // its own target, during the call
    });
    callbackDispatcher.AddCallback(&b, "topic", [&](void* payload) {
        ran.push_back("b" + std::to_string(*static_cast<int*>(payload)));
        callbackDispatcher.RemoveCallbacksForTarget(&c); // a later one of the same call
    });
    callbackDispatcher.AddCallback(&c, "topic", [&](void*) { ran.push_back("c"); });
    callbackDispatcher.AddCallback(&d, "topic", [&](void*) {
        ran.push_back("d");
        if (late++ == 0)
            callbackDispatcher.AddCallback(&late, "topic", [&](void*) { ran.push_back("late"); });
    });
    // Registered under a second topic for the same target, so the removal inside the first
    // callback must drop this one too.
    callbackDispatcher.AddCallback(&a, notify::names::songLoaded, [&](void*) { ran.push_back("other topic"); });

    int payload = 7;
    callbackDispatcher.Notify("topic", &payload);
    // c is missing because b removed it before its turn, and late because it was added while this
    // call was under way.
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b7", "d"}));

    ran.clear();
    // A std::string reaches the same callbacks as the literal, so topics match by their text.
    callbackDispatcher.Notify(std::string("topic"), &payload);
    EXPECT_EQ(ran, (std::vector<std::string>{"b7", "d", "late"}));

    ran.clear();
    callbackDispatcher.Notify(notify::names::songLoaded, nullptr);
    callbackDispatcher.Notify("nobody listens", nullptr);
    EXPECT_TRUE(ran.empty()) << "removing a target removes it from every topic";
}

TEST(CallbackDispatcher, RemovingATargetWaitsForItsCallbackOnAnotherThread)
{
    int target = 0;
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> callbackReturned{false};
    std::atomic<int> runs{0};
    std::atomic<int> probes{0};
    callbackDispatcher.AddCallback(&target, "blocking", [&](void*) {
        // Only the first run blocks; setting the promise a second time would throw.
        if (runs++ == 0) {
            entered.set_value();
            released.wait();
        }
        callbackReturned = true;
    });
    // Shares the target but not the topic, so it shows when the target is unregistered. While it
    // is registered, each probe raises the count, say from 5 to 6, and the loop below goes on;
    // once the count stays at 6, the removal has taken hold.
    callbackDispatcher.AddCallback(&target, "probe", [&](void*) { ++probes; });

    std::thread notifier([] { callbackDispatcher.Notify("blocking", nullptr); });
    // Without this wait the remover could finish before the callback had started, and nothing
    // would be tested.
    entered.get_future().wait();

    std::atomic<bool> returnedBeforeRemoval{false};
    std::thread remover([&] {
        callbackDispatcher.RemoveCallbacksForTarget(&target);
        // Read directly after the removal returns: it would be false if the call had not waited
        // for the blocked callback.
        returnedBeforeRemoval = callbackReturned.load();
    });
    // The remover has unregistered the target once the probe stops running.
    for (int before = probes; callbackDispatcher.Notify("probe", nullptr), probes != before; before = probes)
        std::this_thread::yield();
    // Released only once the target is unregistered, so the removal has begun while the callback
    // is still inside.
    release.set_value();
    notifier.join();
    remover.join();

    EXPECT_TRUE(returnedBeforeRemoval) << "RemoveCallbacksForTarget returned while the callback still ran";
    callbackDispatcher.Notify("blocking", nullptr);
    EXPECT_EQ(runs, 1);
}

TEST(CallbackDispatcher, AThrowingCallbackIsLoggedAndTheNextOneRuns)
{
    TempFolder folder;
    const std::string log = folder / "vell.threaderr";
    // Set before the first throw, so that the lines land in the temporary folder's file, where
    // they can be counted.
    kit::SetThreadExceptionLogPath(log);
    int target = 0;
    double received = 0;
    callbackDispatcher.AddCallback(&target, notify::names::reportTargetTempo,
                                   [](void*) { throw std::runtime_error("tempo exploded"); });
    // Same target and topic as the throwing callback and registered after it, so it receives the
    // tempo only if the dispatcher goes on.
    callbackDispatcher.AddCallback(&target, notify::names::reportTargetTempo,
                                   [&](void* payload) { received = *static_cast<double*>(payload); });
    // An int is no std::exception and has no message, so the log line carries a fixed text
    // instead.
    callbackDispatcher.AddCallback(&target, notify::names::statusPulse, [](void*) { throw 42; });

    double bpm = 120.5;
    EXPECT_NO_THROW(callbackDispatcher.Notify(notify::names::reportTargetTempo, &bpm));
    EXPECT_EQ(received, 120.5);
    std::vector<std::string> lines = kit::Split(ReadWholeFile(log), "\n");
    ASSERT_EQ(lines.size(), 2u) << "one line and the empty rest after it";
    EXPECT_NE(lines[0].find("reportTargetTempo"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("tempo exploded"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("callback_dispatcher:"), std::string::npos) << lines[0];

    EXPECT_NO_THROW(callbackDispatcher.Notify(notify::names::statusPulse, nullptr));
    lines = kit::Split(ReadWholeFile(log), "\n");
    // The file is appended to: two lines plus the empty rest, with the new line at index 1.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("statusPulse"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("Unknown exception."), std::string::npos) << lines[1];
    // The second callback captures received by reference, so it must be unregistered before that
    // variable goes out of scope.
    callbackDispatcher.RemoveCallbacksForTarget(&target);
    kit::SetThreadExceptionLogPath("");
}

} // namespace
