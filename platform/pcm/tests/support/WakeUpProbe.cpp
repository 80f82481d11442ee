/*
 * Measures how late the machine wakes sleeping threads. The constructor starts the threads, each
 * sleeps in a loop in Run_, and all of them raise one shared atomic maximum until the destructor
 * stops them.
 */
#include "WakeUpProbe.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>

namespace pcm_test {

WakeUpProbe::WakeUpProbe()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Without a usable processor list, one thread that is not bound to any processor does the
    // watching.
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

void WakeUpProbe::Run_(int processor)
{
    if (processor >= 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        // A probe that cannot be held to its processor still watches the machine, wherever it runs.
        pthread_setaffinity_np(pthread_self(), sizeof(one), &one);
    }
    using Clock = std::chrono::steady_clock;
    while (!stop_.load()) {
        // Counted afresh from now in each round, so one late wake-up does not make the next look
        // late.
        const auto due = Clock::now() + std::chrono::nanoseconds(kPeriod);
        std::this_thread::sleep_until(due);
        const int64_t late = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - due).count();
        int64_t latest = latest_.load();
        // A failed exchange reloads latest, so the loop ends once another thread has stored a
        // value at least as high.
        while (late > latest && !latest_.compare_exchange_weak(latest, late)) {
        }
    }
}

}  // namespace pcm_test
