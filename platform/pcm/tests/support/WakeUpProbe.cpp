#include "WakeUpProbe.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace pcm_test {
namespace {

// How long the calling thread has stood ready to run, waiting for a processor, since it
// began (nanoseconds: the second figure of its schedstat); 0 where the kernel keeps no count.
int64_t RunDelay(std::FILE* schedstat)
{
    if (schedstat == nullptr)
        return 0;
    unsigned long long ran = 0;
    unsigned long long waited = 0;
    std::rewind(schedstat);
    if (std::fscanf(schedstat, "%llu %llu", &ran, &waited) != 2)
        return 0;
    return static_cast<int64_t>(waited);
}

}  // namespace

WakeUpProbe::WakeUpProbe()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0 || CPU_COUNT(&allowed) == 0) {
        threads_.emplace_back([this] { Run_(-1); });
        return;
    }
    for (int processor = 0; processor < CPU_SETSIZE; ++processor) {
        if (CPU_ISSET(processor, &allowed))
            threads_.emplace_back([this, processor] { Run_(processor); });
    }
}

WakeUpProbe::~WakeUpProbe()
{
    stop_.store(true);
    for (std::thread& thread : threads_)
        thread.join();
}

std::vector<Stall> WakeUpProbe::Stalls() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return stalls_;
}

void WakeUpProbe::Run_(int processor)
{
    if (processor >= 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        // A probe that cannot be held to its processor still watches the machine, wherever it runs.
        pthread_setaffinity_np(pthread_self(), sizeof(one), &one);
    }
    std::FILE* schedstat = std::fopen("/proc/thread-self/schedstat", "r");
    if (schedstat != nullptr)
        std::setvbuf(schedstat, nullptr, _IONBF, 0);
    int64_t delay = RunDelay(schedstat);
    using Clock = std::chrono::steady_clock;
    while (!stop_.load()) {
        const auto asleep = Clock::now();
        const auto due = asleep + std::chrono::nanoseconds(kPeriod);
        std::this_thread::sleep_until(due);
        const auto woke = Clock::now();
        const int64_t late = std::chrono::duration_cast<std::chrono::nanoseconds>(woke - due).count();
        const int64_t delayBefore = delay;
        delay = RunDelay(schedstat);
        int64_t latest = latest_.load();
        while (late > latest && !latest_.compare_exchange_weak(latest, late)) {
        }
        if (late > kStall) {
            std::lock_guard<std::mutex> lock(mutex_);
            stalls_.push_back({std::chrono::duration_cast<std::chrono::nanoseconds>(asleep.time_since_epoch()).count(),
                               std::chrono::duration_cast<std::chrono::nanoseconds>(woke.time_since_epoch()).count(), late,
                               std::min(late, delay - delayBefore)});
        }
    }
    if (schedstat != nullptr)
        std::fclose(schedstat);
}

}  // namespace pcm_test
