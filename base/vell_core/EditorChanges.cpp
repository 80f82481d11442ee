#include "vell_core/Editor.h"

#include "EditHistory.h"
#include "EditRules.h"
#include "EditedEvent.h"
#include "FindStoredEvent.h"
#include "vell_core/ActiveChangeLogExclusive.h"
#include "vell_core/CopyVellEvent.h"
#include "vell_core/EditorError.h"
#include "vell_core/ShowData.h"

#include <iterator>
#include <utility>

namespace CL {
namespace {

HistoryAction Inverse(HistoryAction action)
{
    switch (action) {
    case HistoryAction::Add:
        return HistoryAction::Delete;
    case HistoryAction::Delete:
        return HistoryAction::Add;
    default:
        return HistoryAction::Edit;
    }
}

// What reverts the action: each change turned round, the last first.
std::list<HistoryItem> Reverted(const std::list<HistoryItem>& action)
{
    std::list<HistoryItem> items;
    for (auto item = action.rbegin(); item != action.rend(); ++item)
        items.push_back({Inverse(item->action), item->song, item->after, item->before});
    return items;
}

} // namespace

void Editor::AddEvent(const cmn::VellEvent& event)
{
    RequireEditable_(event);
    ActiveChangeLogExclusive access;
    Do_(access, {{HistoryAction::Add, selectedSong_, nullptr, CopyVellEvent(event)}});
}

void Editor::DeleteEvent(const cmn::VellEvent& event)
{
    ChangeEvent_(event, [](const cmn::VellEvent&) { return std::unique_ptr<cmn::VellEvent>(); });
}

void Editor::EditEventStartEndValues(const cmn::VellEvent& event, uint32_t start, uint32_t end, bool adjustLeft,
                                     bool adjustRight)
{
    ChangeEvent_(event, [=](const cmn::VellEvent& stored) {
        return vell_core_detail::WithRange(stored, start, end, adjustLeft, adjustRight);
    });
}

void Editor::EditEventStringValue(const cmn::VellEvent& event, const std::string& value)
{
    ChangeEvent_(event, [&value](const cmn::VellEvent& stored) { return vell_core_detail::WithText(stored, value); });
}

void Editor::EditEventIntValue(const cmn::VellEvent& event, int value)
{
    ChangeEvent_(event, [value](const cmn::VellEvent& stored) { return vell_core_detail::WithInt(stored, value); });
}

void Editor::EditEventFloatValue(const cmn::VellEvent& event, double value)
{
    ChangeEvent_(event, [value](const cmn::VellEvent& stored) { return vell_core_detail::WithFloat(stored, value); });
}

void Editor::EditEventOscPropertyValues(const cmn::VellEvent& event, const OscProperties& properties)
{
    ChangeEvent_(event,
                 [&properties](const cmn::VellEvent& stored) { return vell_core_detail::WithOsc(stored, properties); });
}

void Editor::EditEventSFXPropertyValues(const cmn::VellEvent& event, const SfxProperties& properties)
{
    ChangeEvent_(event,
                 [&properties](const cmn::VellEvent& stored) { return vell_core_detail::WithSfx(stored, properties); });
}

Sfx Editor::AddSoundEffect(const Sfx& sfx)
{
    AddEvent(sfx);
    return sfx;
}

void Editor::EditSoundEffectSFXPropertyValues(const Sfx& sfx, const SfxProperties& properties)
{
    EditEventSFXPropertyValues(sfx, properties);
}

bool Editor::CanUndo() const
{
    return history_->CanUndo();
}

bool Editor::CanRedo() const
{
    return history_->CanRedo();
}

std::list<HistoryItem> Editor::Undo()
{
    return Step_(true);
}

std::list<HistoryItem> Editor::Redo()
{
    return Step_(false);
}

std::vector<int> Editor::GetEditedCodes() const
{
    return history_->LastCodes();
}

void Editor::BeginActionGroup()
{
    history_->BeginGroup();
}

void Editor::EndActionGroup()
{
    history_->EndGroup();
}

void Editor::RequireEditable_(const cmn::VellEvent& event) const
{
    if (selectedSong_.empty())
        throw EditorError(vell_core_detail::kNoSongSelected);
    vell_core_detail::RequireEditableCode(event.code());
}

// A change yields the event's new form, or null to delete it.
template <typename Change>
void Editor::ChangeEvent_(const cmn::VellEvent& event, Change change)
{
    RequireEditable_(event);
    ActiveChangeLogExclusive access;
    const cmn::VellEvent* stored =
        vell_core_detail::FindStoredEvent(access.Get().GetSongLog(selectedSong_), event);
    if (!stored)
        throw EditorError(vell_core_detail::kEventNotFound);
    std::shared_ptr<const cmn::VellEvent> after = change(*stored);
    if (after && *after == *stored)
        return;
    Do_(access, {{after ? HistoryAction::Edit : HistoryAction::Delete, selectedSong_, CopyVellEvent(*stored),
                  std::move(after)}});
}

void Editor::Apply_(ActiveChangeLogExclusive& access, const std::list<HistoryItem>& items)
{
    auto log = std::make_shared<ChangeLog>(access.Get());
    for (const HistoryItem& item : items) {
        SongLog& song = log->GetSongLog(item.song);
        if (item.before) {
            const cmn::VellEvent* stored = vell_core_detail::FindStoredEvent(song, *item.before);
            if (!stored)
                throw EditorError(vell_core_detail::kEventNotFound);
            song.Remove(stored);
        }
        if (item.after) {
            // An edit that keeps its event's id brings in no id that was not there.
            const bool newId = !item.before || item.before->EventId() != item.after->EventId();
            vell_core_detail::CheckEditedEvent(*log, item.song, showData_.GetSongData(item.song).GetTimeline(),
                                               *item.after, newId);
            song.Add(*item.after);
        }
    }
    access.Replace(std::move(log));
}

void Editor::Do_(ActiveChangeLogExclusive& access, std::list<HistoryItem> items)
{
    Apply_(access, items);
    history_->Record(std::move(items));
}

// Undo and redo replay an action the same way: undo its reverted form, redo itself.
std::list<HistoryItem> Editor::Step_(bool back)
{
    history_->RequireNoOpenGroup();
    if (back ? !history_->CanUndo() : !history_->CanRedo())
        return {};
    std::list<HistoryItem> items = back ? Reverted(history_->ToUndo()) : history_->ToRedo();
    ActiveChangeLogExclusive access;
    Apply_(access, items);
    if (back)
        history_->Undone(items);
    else
        history_->Redone(items);
    return items;
}

} // namespace CL
