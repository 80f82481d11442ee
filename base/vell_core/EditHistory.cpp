#include "EditHistory.h"

#include "vell_core/EditorHistoryNoActionError.h"

#include <stdexcept>
#include <utility>

namespace vell_core_detail {

const EditHistory::Action& EditHistory::ToUndo() const
{
    if (!CanUndo())
        throw std::logic_error("nothing to undo");
    return actions_[done_ - 1];
}

const EditHistory::Action& EditHistory::ToRedo() const
{
    if (!CanRedo())
        throw std::logic_error("nothing to redo");
    return actions_[done_];
}

void EditHistory::Undone(const Action& items)
{
    --done_;
    lastCodes_ = CL::GetAffectedCodes(items);
}

void EditHistory::Redone(const Action& items)
{
    ++done_;
    lastCodes_ = CL::GetAffectedCodes(items);
}

void EditHistory::Record(Action items)
{
    if (groupDepth_ == 0) {
        lastCodes_ = CL::GetAffectedCodes(items);
        Push_(std::move(items));
        return;
    }
    group_.splice(group_.end(), items);
    lastCodes_ = CL::GetAffectedCodes(group_);
}

void EditHistory::BeginGroup()
{
    ++groupDepth_;
}

void EditHistory::EndGroup()
{
    if (groupDepth_ == 0)
        throw std::logic_error("no action group to end");
    if (--groupDepth_ > 0 || group_.empty())
        return;
    Push_(std::exchange(group_, {}));
}

std::vector<int> EditHistory::LastCodes() const
{
    if (!lastCodes_)
        throw CL::EditorHistoryNoActionError("The editor has made no change yet");
    return *lastCodes_;
}

void EditHistory::Push_(Action action)
{
    actions_.resize(done_);
    actions_.push_back(std::move(action));
    done_ = actions_.size();
}

void EditHistory::RequireNoOpenGroup() const
{
    if (groupDepth_ > 0)
        throw std::logic_error("undo and redo wait for the open action group to end");
}

} // namespace vell_core_detail
