/*
 * Repeats a real-time measurement until the machine left one run undisturbed, and collects the
 * reasons for those it set aside. RunUndisturbed passes what each attempt returns to Reason,
 * together with the evidence the code under test left in own. Reason takes lost sound and
 * processor pressure as they are, but asks SetsAside whether a late wake-up explains the faults in
 * own.
 */
#include "UndisturbedRun.h"

#include "WakeUpProbe.h"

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

// Whether a stall of the machine this long (more than kLateWakeUp) sets the run aside:
// it accounts for every fault the code showed, or the code showed none.
bool SetsAside(int64_t stall, const OwnEvidence& own)
{
    const bool lateSend = own.latestSend > kLateSend;
    // The probe may have started its sleep up to one period into the stall, so that much is added:
    // a measured stall of 9 ms accounts for a send up to 11 ms late, not for one of 12 ms.
    if (lateSend && own.latestSend > stall + WakeUpProbe::kPeriod)
        return false;
    if (own.underruns > 0 || own.serverUnderruns > 0 || own.ranOutLines > 0)
        return stall >= kStallThatEmptiesAStream;
    return true;
}

}  // namespace

std::string Reason(const Disturbances& disturbances, const OwnEvidence& own)
{
    std::string reasons;
    auto add = [&reasons](const std::string& reason) { reasons += (reasons.empty() ? "" : "; ") + reason; };
    if (!disturbances.lostSound.empty())
        add(disturbances.lostSound);
    if (disturbances.lateWakeUp > kLateWakeUp && SetsAside(disturbances.lateWakeUp, own))
        add("a thread of the test's own woke " + Milliseconds(disturbances.lateWakeUp) + " after its time");
    if (disturbances.cpuPressure > kBusyCpu)
        add("some task waited for a processor " + std::to_string(std::lround(disturbances.cpuPressure * 100)) +
            " % of the run (/proc/pressure/cpu)");
    return reasons;
}

// own is read again after every attempt, so attempt has to write its evidence into that same
// object before it returns.
std::string RunUndisturbed(int attempts, const std::function<Disturbances(int)>& attempt, const OwnEvidence& own)
{
    const auto until = std::chrono::steady_clock::now() + kRunsFor;
    std::string reasons;
    int run = 1;
    for (; run <= attempts; ++run) {
        const Disturbances seen = attempt(run);
        const std::string reason = Reason(seen, own);
        if (reason.empty()) {
            // What the machine showed of a run that counts, for reading a failure of it.
            std::cout << "Run " << run << " counts: the probes woke at most " << Milliseconds(seen.lateWakeUp)
                      << " late" << std::endl;
            return "";
        }
        std::cout << "Set aside run " << run << ": " << reason << std::endl;
        reasons += "\n  run " + std::to_string(run) + ": " + reason;
        // The time limit is checked only between runs and never cuts one short. If run 3 of 5 ends
        // too late, the message names 3 runs and 2 more; after the last run the message below is
        // used instead.
        if (run < attempts && std::chrono::steady_clock::now() > until)
            return "The machine disturbed every one of " + std::to_string(run) + " runs, and no time is left for " +
                   std::to_string(attempts - run) + " more:" + reasons;
    }
    return "The machine disturbed every one of " + std::to_string(attempts) + " runs:" + reasons;
}

bool MustMeasure()
{
    // Only the exact text 1 counts; an unset variable or any other value means false.
    const char* value = std::getenv("VELL_REALTIME_MUST_MEASURE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace pcm_test
