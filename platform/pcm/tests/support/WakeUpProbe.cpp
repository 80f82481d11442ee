#include "WakeUpProbe.h"

#include <algorithm>
#include <chrono>

namespace pcm_test {

WakeUpProbe::WakeUpProbe() : thread_([this] { Run_(); }) {}

WakeUpProbe::~WakeUpProbe()
{
    stop_.store(true);
    thread_.join();
}

void WakeUpProbe::Run_()
{
    using Clock = std::chrono::steady_clock;
    while (!stop_.load()) {
        const auto due = Clock::now() + std::chrono::milliseconds(2);
        std::this_thread::sleep_until(due);
        const int64_t late = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - due).count();
        latest_.store(std::max(latest_.load(), late));
    }
}

}  // namespace pcm_test
