#include "UndisturbedRun.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace pcm_test {
namespace {

std::string Milliseconds(int64_t nanoseconds)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << static_cast<double>(nanoseconds) / 1e6 << " ms";
    return text.str();
}

}  // namespace

std::string Reason(const Disturbances& disturbances)
{
    std::string reasons;
    auto add = [&reasons](const std::string& reason) { reasons += (reasons.empty() ? "" : "; ") + reason; };
    if (!disturbances.lostSound.empty())
        add(disturbances.lostSound);
    if (disturbances.lateWakeUp > kLateWakeUp)
        add("a thread of the test's own woke " + Milliseconds(disturbances.lateWakeUp) + " after its time");
    if (disturbances.cpuPressure > kBusyCpu)
        add("some task waited for a processor " + std::to_string(std::lround(disturbances.cpuPressure * 100)) +
            " % of the run (/proc/pressure/cpu)");
    return reasons;
}

std::string RunUndisturbed(int attempts, const std::function<Disturbances(int)>& attempt)
{
    const auto until = std::chrono::steady_clock::now() + kRunsFor;
    std::string reasons;
    int run = 1;
    for (; run <= attempts; ++run) {
        const std::string reason = Reason(attempt(run));
        if (reason.empty())
            return "";
        std::cout << "Set aside run " << run << ": " << reason << std::endl;
        reasons += "\n  run " + std::to_string(run) + ": " + reason;
        if (run < attempts && std::chrono::steady_clock::now() > until)
            return "The machine disturbed every one of " + std::to_string(run) + " runs, and no time is left for " +
                   std::to_string(attempts - run) + " more:" + reasons;
    }
    return "The machine disturbed every one of " + std::to_string(attempts) + " runs:" + reasons;
}

bool MustMeasure()
{
    const char* value = std::getenv("VELL_REALTIME_MUST_MEASURE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace pcm_test
