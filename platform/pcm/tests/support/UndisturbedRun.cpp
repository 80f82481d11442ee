#include "UndisturbedRun.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace pcm_test {

std::string Reason(const Disturbances& disturbances)
{
    std::string reasons;
    auto add = [&reasons](const std::string& reason) { reasons += (reasons.empty() ? "" : "; ") + reason; };
    if (disturbances.underruns > 0)
        add(std::to_string(disturbances.underruns) + " underruns");
    if (disturbances.serverUnderruns > 0)
        add("the sound server's stream ran dry " + std::to_string(disturbances.serverUnderruns) +
            " times of its own");
    if (!disturbances.lostSound.empty())
        add(disturbances.lostSound);
    if (disturbances.latestSend > kLateSend)
        add("a message was sent " + std::to_string(disturbances.latestSend / 1000000) + " ms after its due time");
    if (disturbances.lateWakeUp > kLateWakeUp)
        add("a thread woke " + std::to_string(disturbances.lateWakeUp / 1000000) + " ms after its time");
    return reasons;
}

std::string RunUndisturbed(int attempts, const std::function<std::string(int)>& attempt)
{
    const auto until = std::chrono::steady_clock::now() + kRunsFor;
    std::string reasons;
    int run = 1;
    for (; run <= attempts; ++run) {
        const std::string reason = attempt(run);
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
