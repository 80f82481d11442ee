#include "OwnEvidence.h"

#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace pcm_test {

Fault LateSend(int64_t due, int64_t sent)
{
    if (sent - due <= kLateSend)
        return {};
    std::ostringstream what;
    what << "a message was sent " << std::fixed << std::setprecision(1) << static_cast<double>(sent - due) / 1e6
         << " ms after its due time";
    return {what.str(), due, sent, sent - due};
}

std::vector<Fault> LateSends(const std::vector<int64_t>& due, const std::vector<int64_t>& sent)
{
    std::vector<Fault> faults;
    for (size_t i = 0; i < due.size() && i < sent.size();) {
        size_t latest = i;
        size_t next = i + 1;
        for (; next < due.size() && next < sent.size() && std::llabs(due[next] - due[i]) <= 1000000; ++next) {
            if (sent[next] - due[next] > sent[latest] - due[latest])
                latest = next;
        }
        const Fault fault = LateSend(due[latest], sent[latest]);
        if (!fault.what.empty())
            faults.push_back(fault);
        i = next;
    }
    return faults;
}

Fault DrySpell(const std::string& what, int64_t seen, int64_t echoes)
{
    return {what, seen - kDrySpellLead, seen, kStallThatEmptiesAStream, true, echoes};
}

Fault OffPace(const std::string& what, int64_t from, int64_t to)
{
    return {what, from, to, kStallThatEmptiesAStream};
}

}  // namespace pcm_test
