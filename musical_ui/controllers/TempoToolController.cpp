/*
 * Turns the tempo tool's whole percentages into CL::TempoScale events and back. Create and change
 * requests bring a range in bars and beats plus a percentage, which is stored as a factor, so 100
 * stands for 1.0. onTempoEdit reverses both conversions to fill the window before showing it, then
 * begins the edit. Clicking the button opens the same window with just a range.
 */
#include "musical_ui/controllers/TempoToolController.h"

#include "musical_ui/controllers/ConnectBySignature.h"
#include "musical_ui/controllers/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/TempoScale.h"
#include "vell_ui/BarAndBeatPanelQml.h"


namespace vell::qt {

TempoToolController::TempoToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                               EditController* editController, QObject* parent)
    : EditToolController(engine, QUrl(edit_tool::tempo::kUrl), editController, std::move(player), CL::TempoScale::kCode, parent,
                         true)
{
}

void TempoToolController::ConnectQml()
{
    if (!qmlObject_)
        return;
    ConnectBySignature(qmlObject_, edit_tool::tempo::kCreate, this,
                       "onTempoCreationRequest(QString,int,QString,int,int)");
    ConnectBySignature(qmlObject_, edit_tool::tempo::kChange, this,
                       "onTempoChangeRequest(QString,int,QString,int,int)");
    if (QObject* panel = Child(bar_and_beat_panel::kPanel)) {
        ConnectBySignature(panel, bar_and_beat_panel::kInBeatInputUpdateRequest, this,
                           "onInBeatInputUpdateRequest(QVariant)");
        ConnectBySignature(panel, bar_and_beat_panel::kOutBeatInputUpdateRequest, this,
                           "onOutBeatInputUpdateRequest(QVariant)");
    }
    ConnectBySignature(qmlObject_, edit_tool::tempo::kClosing, this, "onTempoToolClosing()");
}

// Hands over the range alone; unlike onTempoEdit it sets neither a percentage nor an event id, and
// it begins no edit.
void TempoToolController::onTempoButtonClicked(TL::BarsBeats start, TL::BarsBeats end)
{
    if (!qmlObject_)
        return;
    SetBarInputs(start, end);
    SetBeatInputs(start, end);
    Show();
}

void TempoToolController::onTempoCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count)
{
    const uint32_t start = RaisedToStart(TickOf(startBar, startBeat));
    const uint32_t end = TickOf(endBar, endBeat);
    const std::string id = Property(edit_tool::kEventId).toString().toStdString();
    // Dividing by 100.0 keeps the fraction: 95 gives 0.95, where integer division by 100 would
    // give 0.
    AddEvent(CL::TempoScale(start, end, count / 100.0, id));
}

void TempoToolController::onTempoChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count)
{
    const uint32_t start = RaisedToStart(TickOf(startBar, startBeat));
    const uint32_t end = TickOf(endBar, endBeat);
    ChangeEdited([&](cmn::VellEvent& edited) {
        ChangeRange(edited, start, end);
        // Worked out in double and then narrowed, because the event holds its scale as a float:
        // 120 becomes 1.2f.
        EditEventFloatValue(edited, static_cast<float>(count / 100.0));
    });
}

void TempoToolController::onTempoEdit(cmn::VellEvent* event)
{
    // If either is missing the tool stays untouched: the window is neither filled nor shown, and
    // no edit begins.
    if (!qmlObject_ || !event)
        return;
    SetProperty(edit_tool::kIsEdit, true);
    const TL::BarsBeats start = player_->GetBarBeatByTick(event->start());
    const TL::BarsBeats end = player_->GetBarBeatByTick(event->end());
    SetBarInputs(start, end);
    SetBeatInputs(start, end);
    // In single precision, as the scale is stored: 0.95 shows as 95.
    const float percent = event->float_value() * 100.0f;
    SetIntValue(static_cast<int>(percent));
    SetProperty(edit_tool::kEventId, QString::fromStdString(event->EventId()));
    Show();
    BeginEdit(*event);
}

void TempoToolController::onTempoToolClosing()
{
    emit tempoToolClosing();
}

} // namespace vell::qt
