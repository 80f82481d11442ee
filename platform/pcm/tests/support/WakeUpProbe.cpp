#include "WakeUpProbe.h"

#include <time.h>

#include <algorithm>

namespace pcm_test {
namespace {

constexpr int64_t kStep = 10000000;

int64_t Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

WakeUpProbe::WakeUpProbe() : thread_([this] { Run_(); }) {}

WakeUpProbe::~WakeUpProbe()
{
    stop_.store(true);
    thread_.join();
}

void WakeUpProbe::Run_()
{
    while (!stop_.load()) {
        const int64_t due = Now() + kStep;
        const timespec at{static_cast<time_t>(due / 1000000000), static_cast<long>(due % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
        }
        latest_.store(std::max(latest_.load(), Now() - due));
    }
}

}  // namespace pcm_test
