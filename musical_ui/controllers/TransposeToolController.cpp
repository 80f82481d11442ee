/*
 * Carries transpositions between their QML window and CL::Transpose events. The window speaks in
 * bars, beats and a count, the events in ticks and an int value; requests from the window are
 * converted one way and onTransposeEdit converts the other way when it opens an existing event.
 * ConnectQml has to run before the window's requests can arrive, since it ties the window's
 * signals to the slots here. The closing signal is simply passed on.
 */
#include "musical_ui/controllers/TransposeToolController.h"

#include "musical_ui/controllers/ConnectBySignature.h"
#include "musical_ui/controllers/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/Transpose.h"
#include "vell_ui/BarAndBeatPanelQml.h"


namespace vell::qt {

TransposeToolController::TransposeToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                               EditController* editController, QObject* parent)
    : EditToolController(engine, QUrl(edit_tool::transpose::kUrl), editController, std::move(player), CL::Transpose::kCode, parent,
                         true)
{
}

void TransposeToolController::ConnectQml()
{
    if (!qmlObject_)
        return;
    ConnectBySignature(qmlObject_, edit_tool::transpose::kCreate, this,
                       "onTransposeCreationRequest(QString,int,QString,int,int)");
    // Create and change carry the same five arguments, so only the signal decides whether a new
    // event is added or the edited one altered.
    ConnectBySignature(qmlObject_, edit_tool::transpose::kChange, this,
                       "onTransposeChangeRequest(QString,int,QString,int,int)");
    if (QObject* panel = Child(bar_and_beat_panel::kPanel)) {
        ConnectBySignature(panel, bar_and_beat_panel::kInBeatInputUpdateRequest, this,
                           "onInBeatInputUpdateRequest(QVariant)");
        ConnectBySignature(panel, bar_and_beat_panel::kOutBeatInputUpdateRequest, this,
                           "onOutBeatInputUpdateRequest(QVariant)");
    }
    ConnectBySignature(qmlObject_, edit_tool::transpose::kClosing, this, "onTransposeToolClosing()");
}

void TransposeToolController::onTransposeButtonClicked(TL::BarsBeats start, TL::BarsBeats end)
{
    if (!qmlObject_)
        return;
    SetBarInputs(start, end);
    SetBeatInputs(start, end);
    Show();
}

void TransposeToolController::onTransposeCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count)
{
    const uint32_t start = RaisedToStart(TickOf(startBar, startBeat));
    const uint32_t end = TickOf(endBar, endBeat);
    const std::string id = Property(edit_tool::kEventId).toString().toStdString();
    // The count goes on as it came, negative values included.
    AddEvent(CL::Transpose(start, end, count, id));
}

void TransposeToolController::onTransposeChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count)
{
    const uint32_t start = RaisedToStart(TickOf(startBar, startBeat));
    const uint32_t end = TickOf(endBar, endBeat);
    // Range and count are changed on the same event within one ChangeEdited call.
    ChangeEdited([&](cmn::VellEvent& edited) {
        ChangeRange(edited, start, end);
        EditEventIntValue(edited, count);
    });
}

void TransposeToolController::onTransposeEdit(cmn::VellEvent* event)
{
    if (!qmlObject_ || !event)
        return;
    SetProperty(edit_tool::kIsEdit, true);
    // The event stores ticks while the window takes bars and beats, so the player does the
    // conversion for both ends.
    const TL::BarsBeats start = player_->GetBarBeatByTick(event->start());
    const TL::BarsBeats end = player_->GetBarBeatByTick(event->end());
    SetBarInputs(start, end);
    SetBeatInputs(start, end);
    SetIntValue(event->int_value());
    SetProperty(edit_tool::kEventId, QString::fromStdString(event->EventId()));
    Show();
    BeginEdit(*event);
}

void TransposeToolController::onTransposeToolClosing()
{
    emit transposeToolClosing();
}

} // namespace vell::qt
