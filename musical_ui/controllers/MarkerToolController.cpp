/*
 * Backs the window that creates and changes markers, each a text at one position. Opening it for a
 * new marker fills in the bar and beat; opening it for an existing one also loads the text, the id
 * and the edit flag. The window's answer is converted to a tick and becomes a new Marker event or
 * a change to the one being edited. The opening methods and ConnectQml do nothing while the QML
 * object is null.
 */
#include "musical_ui/controllers/MarkerToolController.h"

#include "musical_ui/controllers/ConnectBySignature.h"
#include "musical_ui/controllers/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/Marker.h"
#include "vell_ui/BarAndBeatPanelQml.h"

namespace vell::qt {

MarkerToolController::MarkerToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                                           EditController* editController, QObject* parent)
    : EditToolController(engine, QUrl(edit_tool::marker::kUrl), editController, std::move(player), CL::Marker::kCode,
                         parent, true)
{
}

void MarkerToolController::ConnectQml()
{
    if (!qmlObject_)
        return;
    ConnectBySignature(qmlObject_, edit_tool::marker::kCreate, this, "onMarkerCreationRequest(QString,int,QString)");
    ConnectBySignature(qmlObject_, edit_tool::marker::kChange, this, "onMarkerChangeRequest(QString,int,QString)");
    // A marker has no end, so only the panel's "in" beat is connected.
    if (QObject* panel = Child(bar_and_beat_panel::kPanel))
        ConnectBySignature(panel, bar_and_beat_panel::kInBeatInputUpdateRequest, this,
                           "onInBeatInputUpdateRequest(QVariant)");
    ConnectBySignature(qmlObject_, edit_tool::marker::kClosing, this, "onMarkerToolClosing()");
}

void MarkerToolController::onMarkerButtonClicked(TL::BarsBeats record)
{
    if (!qmlObject_)
        return;
    SetBarInputs(record);
    SetBeatInputs(record);
    Show();
}

void MarkerToolController::onMarkerCreationRequest(QString bar, int beat, QString text)
{
    const uint32_t tick = RaisedToStart(TickOf(bar, beat));
    AddEvent(CL::Marker(tick, text.toStdString(), Property(edit_tool::kEventId).toString().toStdString()));
}

void MarkerToolController::onMarkerChangeRequest(QString bar, int beat, QString text)
{
    const uint32_t tick = RaisedToStart(TickOf(bar, beat));
    // Position and text change in one ChangeEdited call. The tick is passed as both start and end,
    // so a marker moved to tick 960 gets the range 960 to 960.
    ChangeEdited([&](cmn::VellEvent& edited) {
        ChangeRange(edited, tick, tick);
        EditEventStringValue(edited, text.toStdString());
    });
}

void MarkerToolController::onMarkerEdit(cmn::VellEvent* event)
{
    if (!qmlObject_ || !event)
        return;
    SetProperty(edit_tool::kIsEdit, true);
    const TL::BarsBeats record = player_->GetBarBeatByTick(event->start());
    SetBarInputs(record);
    SetBeatInputs(record);
    SetStrValue(event->value());
    SetProperty(edit_tool::kEventId, QString::fromStdString(event->EventId()));
    Show();
    // The window is filled and shown before the edit begins.
    BeginEdit(*event);
}

void MarkerToolController::onMarkerToolClosing()
{
    emit markerToolClosing();
}

} // namespace vell::qt
