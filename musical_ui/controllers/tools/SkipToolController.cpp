/*
 * Creates and edits range events that have no value besides their start and end, stored with the
 * Fermata code. Button and edit slots choose the range and show the window, and the window's
 * requests return as four loosely typed values. These are converted and passed through RangeTicks
 * before an event is added or the edited one is moved.
 */
#include "controllers/tools/SkipToolController.h"

#include "controllers/tools/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/Fermata.h"

namespace vell::qt {

SkipToolController::SkipToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                                       EditController* editController, QObject* parent)
    : EditToolController(engine, QUrl(edit_tool::skip::kUrl), editController, std::move(player), CL::Fermata::kCode,
                         parent, true)
{
}

void SkipToolController::ConnectQml()
{
    // The signatures name QVariant for each parameter, and the slots must keep that type or the
    // text no longer matches them.
    ConnectWindow(edit_tool::skip::kCreate, "onSkipCreationRequest(QVariant,QVariant,QVariant,QVariant)",
                  edit_tool::skip::kChange, "onSkipChangeRequest(QVariant,QVariant,QVariant,QVariant)",
                  edit_tool::skip::kClosing, "onSkipToolClosing()", true);
}

void SkipToolController::onSkipButtonClicked(TL::BarsBeats start, TL::BarsBeats end)
{
    if (!qmlObject_)
        return;
    Choose(start, end, false);
    Show();
}

void SkipToolController::onSkipCreationRequest(QVariant startBar, QVariant startBeat, QVariant endBar, QVariant endBeat)
{
    // Bars stay text while beats become numbers; toInt gives 0 for a value that cannot be
    // converted.
    const auto [start, end] = RangeTicks(startBar.toString(), startBeat.toInt(), endBar.toString(), endBeat.toInt());
    AddEvent(CL::Fermata(start, end, WindowEventId()));
}

void SkipToolController::onSkipChangeRequest(QVariant startBar, QVariant startBeat, QVariant endBar, QVariant endBeat)
{
    const auto [start, end] = RangeTicks(startBar.toString(), startBeat.toInt(), endBar.toString(), endBeat.toInt());
    // Only the range is rewritten, as there is no further value to change.
    ChangeEdited([&, start = start, end = end](cmn::VellEvent& edited) { ChangeRange(edited, start, end); });
}

void SkipToolController::onSkipEdit(cmn::VellEvent* event)
{
    if (!qmlObject_ || !event)
        return;
    // Both ends are looked up separately, so the window shows the range the event holds now.
    Choose(player_->GetBarBeatByTick(event->start()), player_->GetBarBeatByTick(event->end()), true);
    ShowEdit(*event);
}

void SkipToolController::onSkipToolClosing()
{
    emit skipToolClosing();
}

} // namespace vell::qt
