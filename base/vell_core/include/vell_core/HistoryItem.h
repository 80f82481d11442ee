#pragma once

#include "vell_core/VellEvent.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace CL {

enum class HistoryAction { Add, Delete, Edit };

// One change of a song's log: before is null for Add, after is null for Delete.
struct HistoryItem {
    HistoryAction action;
    std::string song;
    std::shared_ptr<const cmn::VellEvent> before;
    std::shared_ptr<const cmn::VellEvent> after;
};

// The distinct codes of the items' events, in the order they first appear.
std::vector<int> GetAffectedCodes(const std::list<HistoryItem>& items);

} // namespace CL
