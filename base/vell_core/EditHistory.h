#pragma once

#include "vell_core/HistoryItem.h"

#include <cstddef>
#include <list>
#include <optional>
#include <vector>

namespace vell_core_detail {

// The editor's undo history: the actions done, each a list of changes, with a cursor
// between the undoable and the redoable ones, the changes of an open group, and the
// codes of the most recent action (a change, an undo or a redo).
class EditHistory {
public:
    using Action = std::list<CL::HistoryItem>;

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < actions_.size(); }
    // The action an undo reverts and a redo makes again; std::logic_error when there
    // is none.
    const Action& ToUndo() const;
    const Action& ToRedo() const;
    // Moves the cursor past the action just reverted or made again; items are what
    // was applied.
    void Undone(const Action& items);
    void Redone(const Action& items);

    // A change made: a new action that ends the redoable ones, or part of the open
    // group's action.
    void Record(Action items);
    // Nested groups form one action, recorded when the outermost ends; an empty one
    // records nothing. Ending without a group throws std::logic_error.
    void BeginGroup();
    void EndGroup();

    // Undo and redo wait for an open group to end: std::logic_error.
    void RequireNoOpenGroup() const;

    // CL::EditorHistoryNoActionError before the first action.
    std::vector<int> LastCodes() const;

private:
    void Push_(Action action);

    std::vector<Action> actions_;
    size_t done_ = 0;
    int groupDepth_ = 0;
    Action group_;
    std::optional<std::vector<int>> lastCodes_;
};

} // namespace vell_core_detail
