/*
 * Creates and changes CL::Vamp events from the vamp tool's window, and fills that window from an
 * existing event. Requests arrive as bar text, beat numbers and a count; the positions become
 * ticks, and the count becomes the event's int value. onVampEdit sends the same data back to the
 * window, with a count of 0 shown as endless. The button handler opens the window with a range
 * only, and the beat inputs report their updates through a child panel.
 */
#include "musical_ui/controllers/VampToolController.h"

#include "musical_ui/controllers/ConnectBySignature.h"
#include "musical_ui/controllers/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/Vamp.h"
#include "vell_ui/BarAndBeatPanelQml.h"


namespace vell::qt {

VampToolController::VampToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                               EditController* editController, QObject* parent)
    : EditToolController(engine, QUrl(edit_tool::vamp::kUrl), editController, std::move(player), CL::Vamp::kCode, parent,
                         true)
{
}

void VampToolController::ConnectQml()
{
    if (!qmlObject_)
        return;
    ConnectBySignature(qmlObject_, edit_tool::vamp::kCreate, this,
                       "onVampCreationRequest(QString,int,QString,int,int)");
    ConnectBySignature(qmlObject_, edit_tool::vamp::kChange, this,
                       "onVampChangeRequest(QString,int,QString,int,int)");
    // Looked up by name at connection time, so the panel has to exist when ConnectQml runs for its
    // beat updates to be received.
    if (QObject* panel = Child(bar_and_beat_panel::kPanel)) {
        ConnectBySignature(panel, bar_and_beat_panel::kInBeatInputUpdateRequest, this,
                           "onInBeatInputUpdateRequest(QVariant)");
        ConnectBySignature(panel, bar_and_beat_panel::kOutBeatInputUpdateRequest, this,
                           "onOutBeatInputUpdateRequest(QVariant)");
    }
    ConnectBySignature(qmlObject_, edit_tool::vamp::kClosing, this, "onVampToolClosing()");
}

void VampToolController::onVampButtonClicked(TL::BarsBeats start, TL::BarsBeats end)
{
    if (!qmlObject_)
        return;
    SetBarInputs(start, end);
    SetBeatInputs(start, end);
    Show();
}

void VampToolController::onVampCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count)
{
    const uint32_t start = RaisedToStart(TickOf(startBar, startBeat));
    const uint32_t end = TickOf(endBar, endBeat);
    // The id comes from the window's property, which onVampEdit fills with the id of the event it
    // opens.
    const std::string id = Property(edit_tool::kEventId).toString().toStdString();
    AddEvent(CL::Vamp(start, end, count, id));
}

void VampToolController::onVampChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count)
{
    const uint32_t start = RaisedToStart(TickOf(startBar, startBeat));
    const uint32_t end = TickOf(endBar, endBeat);
    // The id is not read here: the change applies to the event that ChangeEdited passes in.
    ChangeEdited([&](cmn::VellEvent& edited) {
        ChangeRange(edited, start, end);
        EditEventIntValue(edited, count);
    });
}

void VampToolController::onVampEdit(cmn::VellEvent* event)
{
    if (!qmlObject_ || !event)
        return;
    SetProperty(edit_tool::kIsEdit, true);
    const TL::BarsBeats start = player_->GetBarBeatByTick(event->start());
    const TL::BarsBeats end = player_->GetBarBeatByTick(event->end());
    SetBarInputs(start, end);
    SetBeatInputs(start, end);
    SetIntValue(event->int_value());
    // The value is also set as text, because 0 needs a sign instead of a digit: 0 shows as the
    // infinity sign, 4 as "4".
    SetProperty(edit_tool::kValue, event->int_value() == 0 ? QStringLiteral("\u221E") : QString::number(event->int_value()));
    SetProperty(edit_tool::kEventId, QString::fromStdString(event->EventId()));
    Show();
    BeginEdit(*event);
}

void VampToolController::onVampToolClosing()
{
    emit vampToolClosing();
}

} // namespace vell::qt
