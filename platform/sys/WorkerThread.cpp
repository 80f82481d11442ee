#include "sys/WorkerThread.h"

#include "kit/CoutBuffer.h"
#include "kit/ThreadNames.h"
#include "vell_core/VellLogException.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cstring>
#include <exception>

namespace sys {
namespace {

// Low enough in the real-time range not to compete with the system's own
// real-time threads, high enough to run before every normal thread.
constexpr int kRealTimePriority = 20;

void RaisePriority(const std::string& name)
{
    static std::atomic<bool> reported{false};
    sched_param param{};
    param.sched_priority = kRealTimePriority;
    const int error = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    if (error != 0 && !reported.exchange(true)) {
        kit::CoutBuffer line;
        line << "Thread \"" << name << "\": raised priority not available (" << std::strerror(error)
             << "); worker threads run at normal priority" << kit::endl;
    }
}

}  // namespace

WorkerThread::WorkerThread(std::string name, Priority priority, std::function<void(const StopToken&)> fn,
                           std::function<void()> wake)
    : name_(std::move(name)), wake_(std::move(wake))
{
    thread_ = std::thread([this, priority, fn = std::move(fn)] { Run_(priority, fn); });
}

WorkerThread::~WorkerThread()
{
    stop_.store(true);
    if (wake_)
        wake_();
    thread_.join();
}

void WorkerThread::Run_(Priority priority, const std::function<void(const StopToken&)>& fn)
{
    kit::threadNames.SetNameOfCurrentThread(name_);
    if (priority == Priority::High)
        RaisePriority(name_);
    try {
        fn(StopToken(stop_));
    } catch (const std::exception& e) {
        VellLogException(e.what(), __FILE__, __LINE__);
    } catch (...) {
        VellLogException("Unknown exception.", __FILE__, __LINE__);
    }
}

}  // namespace sys
