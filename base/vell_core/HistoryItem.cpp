/*
 * Lists the distinct event codes of history items in order of first appearance.
 */
#include "vell_core/HistoryItem.h"

#include <algorithm>

namespace CL {

std::vector<int> GetAffectedCodes(const std::list<HistoryItem>& items)
{
    std::vector<int> codes;
    for (const HistoryItem& item : items) {
        // At least one of after and before must be set; after decides when both are.
        const cmn::VellEvent& event = item.after ? *item.after : *item.before;
        if (std::find(codes.begin(), codes.end(), event.code()) == codes.end())
            codes.push_back(event.code());
    }
    return codes;
}

} // namespace CL
