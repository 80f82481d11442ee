/*
 * Creates and edits range events with a pass count in which 0 stands for no limit. Requests pass
 * the count on as it is, so 0 needs no special path when an event is stored. Only the edit path
 * treats it apart, where the window gets a display text beside the number. Ranges take the usual
 * way through RangeTicks before AddEvent or ChangeEdited.
 */
#include "controllers/tools/VampToolController.h"

#include "controllers/tools/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/Vamp.h"

namespace vell::qt {

VampToolController::VampToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                                       EditController* editController, QObject* parent)
    : EditToolController(engine, QUrl(edit_tool::vamp::kUrl), editController, std::move(player), CL::Vamp::kCode,
                         parent, true)
{
}

void VampToolController::ConnectQml()
{
    // Matched by text against the slots below, parameter types included.
    ConnectWindow(edit_tool::vamp::kCreate, "onVampCreationRequest(QString,int,QString,int,int)",
                  edit_tool::vamp::kChange, "onVampChangeRequest(QString,int,QString,int,int)",
                  edit_tool::vamp::kClosing, "onVampToolClosing()", true);
}

void VampToolController::onVampButtonClicked(TL::BarsBeats start, TL::BarsBeats end)
{
    if (!qmlObject_)
        return;
    Choose(start, end, false);
    Show();
}

void VampToolController::onVampCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count)
{
    const auto [start, end] = RangeTicks(startBar, startBeat, endBar, endBeat);
    const std::string id = WindowEventId();
    // A count of 0 is kept as it is, since onVampEdit reads it back as endless.
    AddEvent(CL::Vamp(start, end, count, id));
}

void VampToolController::onVampChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count)
{
    const auto [start, end] = RangeTicks(startBar, startBeat, endBar, endBeat);
    ChangeEdited([&, start = start, end = end](cmn::VellEvent& edited) {
        ChangeRange(edited, start, end);
        EditEventIntValue(edited, count);
    });
}

void VampToolController::onVampEdit(cmn::VellEvent* event)
{
    if (!qmlObject_ || !event)
        return;
    Choose(player_->GetBarBeatByTick(event->start()), player_->GetBarBeatByTick(event->end()), true);
    SetIntValue(event->int_value());
    // The window gets the number and also a text: count 4 reads "4", while 0 reads as the infinity
    // sign instead of a misleading "0".
    SetProperty(edit_tool::kValue,
                event->int_value() == 0 ? QStringLiteral("\u221E") : QString::number(event->int_value()));
    ShowEdit(*event);
}

void VampToolController::onVampToolClosing()
{
    emit vampToolClosing();
}

} // namespace vell::qt
