/*
 * Creates and edits events that cover a range of beats and carry a whole number of passes. The
 * window is opened either for a chosen range or for an existing event, whose ends and count are
 * loaded before it is shown. Its create and change requests both pass through RangeTicks, so the
 * two paths derive start and end in the same way, and then go to AddEvent or ChangeEdited.
 */
#include "controllers/tools/RepeatToolController.h"

#include "controllers/tools/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/Repeat.h"

namespace vell::qt {

RepeatToolController::RepeatToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                                           EditController* editController, QObject* parent)
    : EditToolController(engine, QUrl(edit_tool::repeat::kUrl), editController, std::move(player), CL::Repeat::kCode,
                         parent, true)
{
}

void RepeatToolController::ConnectQml()
{
    // The last three parameters are end bar, end beat and count; the text must match the slot
    // declarations exactly.
    ConnectWindow(edit_tool::repeat::kCreate, "onRepeatCreationRequest(QString,int,QString,int,int)",
                  edit_tool::repeat::kChange, "onRepeatChangeRequest(QString,int,QString,int,int)",
                  edit_tool::repeat::kClosing, "onRepeatToolClosing()", true);
}

void RepeatToolController::onRepeatButtonClicked(TL::BarsBeats start, TL::BarsBeats end)
{
    // Without a window object there is nothing to fill or show, so the click is dropped.
    if (!qmlObject_)
        return;
    Choose(start, end, false);
    Show();
}

void RepeatToolController::onRepeatCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat,
                                                   int count)
{
    const auto [start, end] = RangeTicks(startBar, startBeat, endBar, endBeat);
    const std::string id = WindowEventId();
    AddEvent(CL::Repeat(start, end, count, id));
}

void RepeatToolController::onRepeatChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat,
                                                 int count)
{
    const auto [start, end] = RangeTicks(startBar, startBeat, endBar, endBeat);
    // The init captures copy the two ticks, since a C++17 lambda cannot capture structured
    // bindings by name.
    ChangeEdited([&, start = start, end = end](cmn::VellEvent& edited) {
        ChangeRange(edited, start, end);
        EditEventIntValue(edited, count);
    });
}

void RepeatToolController::onRepeatEdit(cmn::VellEvent* event)
{
    if (!qmlObject_ || !event)
        return;
    // The stored ticks are turned back into bars and beats, the form in which the window deals
    // with positions.
    Choose(player_->GetBarBeatByTick(event->start()), player_->GetBarBeatByTick(event->end()), true);
    SetIntValue(event->int_value());
    ShowEdit(*event);
}

void RepeatToolController::onRepeatToolClosing()
{
    emit repeatToolClosing();
}

} // namespace vell::qt
