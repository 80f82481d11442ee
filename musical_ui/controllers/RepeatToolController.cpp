/*
 * Links the repeat tool's QML window with repeat events. A button click opens the window with a
 * bar and beat range; the window's create and change signals come back with bar text, beat numbers
 * and a count, which become ticks and then a new CL::Repeat or an update of the event under edit.
 * For an existing event the path runs the other way, from ticks to bars and beats, before the
 * window is shown. Without a QML object, connecting and opening do nothing.
 */
#include "musical_ui/controllers/RepeatToolController.h"

#include "musical_ui/controllers/ConnectBySignature.h"
#include "musical_ui/controllers/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/Repeat.h"
#include "vell_ui/BarAndBeatPanelQml.h"


namespace vell::qt {

RepeatToolController::RepeatToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                               EditController* editController, QObject* parent)
    : EditToolController(engine, QUrl(edit_tool::repeat::kUrl), editController, std::move(player), CL::Repeat::kCode, parent,
                         true)
{
}

void RepeatToolController::ConnectQml()
{
    if (!qmlObject_)
        return;
    // The slots are named by text, so a changed parameter list has to be changed in these strings
    // too; the compiler does not compare them.
    ConnectBySignature(qmlObject_, edit_tool::repeat::kCreate, this,
                       "onRepeatCreationRequest(QString,int,QString,int,int)");
    ConnectBySignature(qmlObject_, edit_tool::repeat::kChange, this,
                       "onRepeatChangeRequest(QString,int,QString,int,int)");
    if (QObject* panel = Child(bar_and_beat_panel::kPanel)) {
        ConnectBySignature(panel, bar_and_beat_panel::kInBeatInputUpdateRequest, this,
                           "onInBeatInputUpdateRequest(QVariant)");
        ConnectBySignature(panel, bar_and_beat_panel::kOutBeatInputUpdateRequest, this,
                           "onOutBeatInputUpdateRequest(QVariant)");
    }
    ConnectBySignature(qmlObject_, edit_tool::repeat::kClosing, this, "onRepeatToolClosing()");
}

void RepeatToolController::onRepeatButtonClicked(TL::BarsBeats start, TL::BarsBeats end)
{
    if (!qmlObject_)
        return;
    SetBarInputs(start, end);
    SetBeatInputs(start, end);
    Show();
}

void RepeatToolController::onRepeatCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count)
{
    // Only the start goes through RaisedToStart; the end is used as TickOf gives it.
    const uint32_t start = RaisedToStart(TickOf(startBar, startBeat));
    const uint32_t end = TickOf(endBar, endBeat);
    const std::string id = Property(edit_tool::kEventId).toString().toStdString();
    AddEvent(CL::Repeat(start, end, count, id));
}

void RepeatToolController::onRepeatChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count)
{
    const uint32_t start = RaisedToStart(TickOf(startBar, startBeat));
    const uint32_t end = TickOf(endBar, endBeat);
    ChangeEdited([&](cmn::VellEvent& edited) {
        ChangeRange(edited, start, end);
        EditEventIntValue(edited, count);
    });
}

void RepeatToolController::onRepeatEdit(cmn::VellEvent* event)
{
    if (!qmlObject_ || !event)
        return;
    SetProperty(edit_tool::kIsEdit, true);
    const TL::BarsBeats start = player_->GetBarBeatByTick(event->start());
    const TL::BarsBeats end = player_->GetBarBeatByTick(event->end());
    SetBarInputs(start, end);
    SetBeatInputs(start, end);
    SetIntValue(event->int_value());
    SetProperty(edit_tool::kEventId, QString::fromStdString(event->EventId()));
    Show();
    // Comes last, once the inputs hold the event's own range, count and id.
    BeginEdit(*event);
}

void RepeatToolController::onRepeatToolClosing()
{
    emit repeatToolClosing();
}

} // namespace vell::qt
