/*
 * Puts a text label on a single tick of the song, or rewrites one that is there, through a QML
 * window handled by the base class. A click chooses the beat and shows the window empty of any
 * event; an edit fills it from the event first. The window answers through the slots wired in
 * ConnectQml, which turn bar and beat into a tick and hand the event to the base.
 */
#include "controllers/tools/MarkerToolController.h"

#include "controllers/tools/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/Marker.h"

namespace vell::qt {

MarkerToolController::MarkerToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                                           EditController* editController, QObject* parent)
    : EditToolController(engine, QUrl(edit_tool::marker::kUrl), editController, std::move(player), CL::Marker::kCode,
                         parent, true)
{
}

void MarkerToolController::ConnectQml()
{
    // Slots are given as text, so a renamed slot or a changed parameter list compiles without this
    // string and has to be altered here too.
    ConnectWindow(edit_tool::marker::kCreate, "onMarkerCreationRequest(QString,int,QString)",
                  edit_tool::marker::kChange, "onMarkerChangeRequest(QString,int,QString)", edit_tool::marker::kClosing,
                  "onMarkerToolClosing()", false);
}

void MarkerToolController::onMarkerButtonClicked(TL::BarsBeats record)
{
    if (!qmlObject_)
        return;
    Choose(record, record, false);
    Show();
}

void MarkerToolController::onMarkerCreationRequest(QString bar, int beat, QString text)
{
    const uint32_t tick = RaisedToStart(TickOf(bar, beat));
    AddEvent(CL::Marker(tick, text.toStdString(), WindowEventId()));
}

void MarkerToolController::onMarkerChangeRequest(QString bar, int beat, QString text)
{
    const uint32_t tick = RaisedToStart(TickOf(bar, beat));
    ChangeEdited([&](cmn::VellEvent& edited) {
        // The same tick serves as start and end, which keeps the marker a point when it moves.
        ChangeRange(edited, tick, tick);
        EditEventStringValue(edited, text.toStdString());
    });
}

void MarkerToolController::onMarkerEdit(cmn::VellEvent* event)
{
    if (!qmlObject_ || !event)
        return;
    const TL::BarsBeats record = player_->GetBarBeatByTick(event->start());
    Choose(record, record, true);
    SetStrValue(event->value());
    ShowEdit(*event);
}

void MarkerToolController::onMarkerToolClosing()
{
    emit markerToolClosing();
}

} // namespace vell::qt
