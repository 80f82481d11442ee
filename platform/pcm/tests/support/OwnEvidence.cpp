/*
 * Turns the counters of an OwnEvidence into one readable line, with a part for each fault, joined
 * by semicolons. A counter of zero adds nothing, so an empty result means no fault.
 */
#include "OwnEvidence.h"

#include <iomanip>
#include <sstream>
#include <string>

namespace pcm_test {
namespace {

std::string Times(uint64_t count)
{
    return count == 1 ? "once" : std::to_string(count) + " times";
}

}  // namespace

std::string Faults(const OwnEvidence& evidence)
{
    std::ostringstream faults;
    auto add = [&faults]() -> std::ostringstream& {
        // The write position tells whether an earlier fault was written, so only later ones get a
        // separator.
        if (faults.tellp() > 0)
            faults << "; ";
        return faults;
    };
    if (evidence.underruns > 0)
        add() << "the sound device ran dry " << Times(evidence.underruns);
    if (evidence.serverUnderruns > 0)
        add() << "the sound server's stream ran dry " << Times(evidence.serverUnderruns);
    if (evidence.ranOutLines > 0)
        add() << "the program said " << Times(evidence.ranOutLines) << " that it ran out of sound";
    // A message exactly 10 ms late is still accepted.
    if (evidence.latestSend > kLateSend)
        add() << "a message was sent " << std::fixed << std::setprecision(1)
              << static_cast<double>(evidence.latestSend) / 1e6 << " ms after its due time";
    return faults.str();
}

}  // namespace pcm_test
