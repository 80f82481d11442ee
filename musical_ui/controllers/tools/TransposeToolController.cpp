/*
 * Creates and edits range events that shift pitch by a signed number of half steps. Values travel
 * unscaled in both directions: the window's count goes straight into the event, and an opened
 * event's int value goes straight back to the window. Positions do need converting, from bars and
 * beats to ticks for requests and from ticks to bars and beats for an edit.
 */
#include "controllers/tools/TransposeToolController.h"

#include "controllers/tools/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/Transpose.h"

namespace vell::qt {

TransposeToolController::TransposeToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                                                 EditController* editController, QObject* parent)
    : EditToolController(engine, QUrl(edit_tool::transpose::kUrl), editController, std::move(player),
                         CL::Transpose::kCode, parent, true)
{
}

void TransposeToolController::ConnectQml()
{
    // Create and change share one parameter list, so a new field in the window has to be added to
    // both signatures and both slots.
    ConnectWindow(edit_tool::transpose::kCreate, "onTransposeCreationRequest(QString,int,QString,int,int)",
                  edit_tool::transpose::kChange, "onTransposeChangeRequest(QString,int,QString,int,int)",
                  edit_tool::transpose::kClosing, "onTransposeToolClosing()", true);
}

void TransposeToolController::onTransposeButtonClicked(TL::BarsBeats start, TL::BarsBeats end)
{
    if (!qmlObject_)
        return;
    Choose(start, end, false);
    Show();
}

void TransposeToolController::onTransposeCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat,
                                                         int count)
{
    const auto [start, end] = RangeTicks(startBar, startBeat, endBar, endBeat);
    const std::string id = WindowEventId();
    // The sign of count carries the direction, so -2 is passed on as -2 and must not be made
    // unsigned along the way.
    AddEvent(CL::Transpose(start, end, count, id));
}

void TransposeToolController::onTransposeChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat,
                                                       int count)
{
    const auto [start, end] = RangeTicks(startBar, startBeat, endBar, endBeat);
    ChangeEdited([&, start = start, end = end](cmn::VellEvent& edited) {
        // Range and value are changed within one ChangeEdited call, so they belong to the same
        // edit.
        ChangeRange(edited, start, end);
        EditEventIntValue(edited, count);
    });
}

void TransposeToolController::onTransposeEdit(cmn::VellEvent* event)
{
    // A null event is turned away here, before its start and end are read.
    if (!qmlObject_ || !event)
        return;
    Choose(player_->GetBarBeatByTick(event->start()), player_->GetBarBeatByTick(event->end()), true);
    SetIntValue(event->int_value());
    ShowEdit(*event);
}

void TransposeToolController::onTransposeToolClosing()
{
    emit transposeToolClosing();
}

} // namespace vell::qt
