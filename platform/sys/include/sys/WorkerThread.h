#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace sys {

// Read by a worker's function to learn that it should return.
class StopToken {
public:
    explicit StopToken(const std::atomic<bool>& flag) : flag_(flag) {}
    bool StopRequested() const { return flag_.load(); }

private:
    const std::atomic<bool>& flag_;
};

// A named thread that is stopped and joined by its owner. Priority High asks for
// real-time scheduling and falls back to the normal policy where that is not
// permitted. The stack keeps its default size: a small requested stack on
// other systems is only the initial commit.
//
// A thread that may be held inside a call that never returns in time (a sound server
// that hangs) is stopped with StopWithin: when it does not return within the patience
// given, it is let go, left to run on until the process ends, and counted. Whatever
// its function uses must then outlive it, and the process must end without static
// destruction (LetGoCount tells whether one was let go).
class WorkerThread {
public:
    enum class Priority { Normal, High };

    // wake is called by the destructor after the stop request, so that a
    // function blocked in its own wait sees it.
    WorkerThread(std::string name, Priority priority, std::function<void(const StopToken&)> fn,
                 std::function<void()> wake = {});
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    // Stops and joins the thread, unless StopWithin let it go.
    ~WorkerThread();

    const std::string& Name() const { return name_; }

    // Asks the function to return (wake included) and waits for it at most patience:
    // true when it returned and the thread is joined; false when the thread was let go.
    bool StopWithin(std::chrono::milliseconds patience);
    // How many threads this process has let go so far.
    static int LetGoCount();

private:
    // Shared with the thread, which may outlive its WorkerThread.
    struct State {
        std::atomic<bool> stop{false};
        std::mutex mutex;
        std::condition_variable returned;
        bool done = false;
    };

    static void Run_(State& state, const std::string& name, Priority priority,
                     const std::function<void(const StopToken&)>& fn);

    std::string name_;
    std::function<void()> wake_;
    std::shared_ptr<State> state_;
    std::thread thread_;
    bool letGo_ = false;
};

// For main's return value: a process that let a thread go ends here, its standard streams
// flushed, without static destruction, which would pull from under the thread what it
// still uses; otherwise status is returned.
int EndIfThreadsLetGo(int status);

}  // namespace sys
