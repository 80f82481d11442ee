/*
 * Runs a function on a named thread and stops it by a flag plus an optional wake call. The
 * destructor waits for the function however long it takes, whereas StopWithin gives up after a
 * time and detaches the thread. What the thread needs to report its end lies in a shared State,
 * which therefore outlives the WorkerThread. Detached threads are counted, and EndIfThreadsLetGo
 * uses that count to choose how the process ends.
 */
#include "sys/WorkerThread.h"

#include "kit/CoutBuffer.h"
#include "kit/ThreadNames.h"
#include "vell_core/VellLogException.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

namespace sys {
namespace {

// Low enough in the real-time range not to compete with the system's own
// real-time threads, high enough to run before every normal thread.
constexpr int kRealTimePriority = 20;

std::atomic<int> letGo{0};

void RaisePriority(const std::string& name)
{
    static std::atomic<bool> reported{false};
    sched_param param{};
    param.sched_priority = kRealTimePriority;
    const int error = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    // The exchange is reached only on an error, so just the first thread that is refused prints
    // the line.
    if (error != 0 && !reported.exchange(true)) {
        kit::CoutBuffer line;
        line << "Thread \"" << name << "\": raised priority not available (" << std::strerror(error)
             << "); worker threads run at normal priority" << kit::endl;
    }
}

}  // namespace

WorkerThread::WorkerThread(std::string name, Priority priority, std::function<void(const StopToken&)> fn,
                           std::function<void()> wake)
    : name_(std::move(name)), wake_(std::move(wake)), state_(std::make_shared<State>())
{
    // Captures copies of state and name instead of this, since a detached thread may still run
    // after the object is gone.
    thread_ = std::thread([state = state_, name = name_, priority, fn = std::move(fn)] {
        Run_(*state, name, priority, fn);
        std::lock_guard<std::mutex> lock(state->mutex);
        state->done = true;
        state->returned.notify_all();
    });
}

WorkerThread::~WorkerThread()
{
    if (!thread_.joinable())
        return;
    // Set before the wake call, so that a function woken by it finds the stop already requested.
    state_->stop.store(true);
    if (wake_)
        wake_();
    thread_.join();
}

bool WorkerThread::StopWithin(std::chrono::milliseconds patience)
{
    // On a repeated call the thread is already joined or detached, and the answer is the same as
    // before.
    if (!thread_.joinable())
        return !letGo_;
    state_->stop.store(true);
    if (wake_)
        wake_();
    bool returned = false;
    {
        std::unique_lock<std::mutex> lock(state_->mutex);
        returned = state_->returned.wait_for(lock, patience, [this] { return state_->done; });
    }
    if (returned) {
        // done is set at the thread's very end, so this join has little left to wait for.
        thread_.join();
        return true;
    }
    thread_.detach();
    letGo_ = true;
    letGo.fetch_add(1);
    return false;
}

int WorkerThread::LetGoCount()
{
    return letGo.load();
}

int EndIfThreadsLetGo(int status)
{
    if (WorkerThread::LetGoCount() == 0)
        return status;
    // _Exit flushes no streams, hence the flushes first. It also skips static destructors, which
    // would otherwise destroy objects that a detached thread may still be using.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

void WorkerThread::Run_(State& state, const std::string& name, Priority priority,
                        const std::function<void(const StopToken&)>& fn)
{
    kit::threadNames.SetNameOfCurrentThread(name);
    if (priority == Priority::High)
        RaisePriority(name);
    // An exception leaving a thread's function would terminate the process; caught here, it is
    // logged and the thread still reports done.
    try {
        fn(StopToken(state.stop));
    } catch (const std::exception& e) {
        VellLogException(e.what(), __FILE__, __LINE__);
    } catch (...) {
        VellLogException("Unknown exception.", __FILE__, __LINE__);
    }
}

}  // namespace sys
