/*
 * Creates and edits range events that hold a tempo factor, while the window works in whole
 * percent. Requests divide the percentage by 100 on the way in, and opening an event for editing
 * multiplies the factor by 100 on the way out. Both directions must keep the same scale, or an
 * event would change its tempo merely by being opened and confirmed.
 */
#include "controllers/tools/TempoToolController.h"

#include "controllers/tools/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/TempoScale.h"

namespace vell::qt {

TempoToolController::TempoToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                                         EditController* editController, QObject* parent)
    : EditToolController(engine, QUrl(edit_tool::tempo::kUrl), editController, std::move(player), CL::TempoScale::kCode,
                         parent, true)
{
}

void TempoToolController::ConnectQml()
{
    // The final int of both signatures is the percentage that the slots receive as count.
    ConnectWindow(edit_tool::tempo::kCreate, "onTempoCreationRequest(QString,int,QString,int,int)",
                  edit_tool::tempo::kChange, "onTempoChangeRequest(QString,int,QString,int,int)",
                  edit_tool::tempo::kClosing, "onTempoToolClosing()", true);
}

void TempoToolController::onTempoButtonClicked(TL::BarsBeats start, TL::BarsBeats end)
{
    if (!qmlObject_)
        return;
    Choose(start, end, false);
    Show();
}

void TempoToolController::onTempoCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat,
                                                 int count)
{
    const auto [start, end] = RangeTicks(startBar, startBeat, endBar, endBeat);
    const std::string id = WindowEventId();
    // Dividing by 100.0 rather than 100 keeps the fraction: 95 gives 0.95, where whole-number
    // division would give 0.
    AddEvent(CL::TempoScale(start, end, count / 100.0, id));
}

void TempoToolController::onTempoChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count)
{
    const auto [start, end] = RangeTicks(startBar, startBeat, endBar, endBeat);
    ChangeEdited([&, start = start, end = end](cmn::VellEvent& edited) {
        ChangeRange(edited, start, end);
        // The same division as for a new event, narrowed to float because the edit function for
        // float values is used.
        EditEventFloatValue(edited, static_cast<float>(count / 100.0));
    });
}

void TempoToolController::onTempoEdit(cmn::VellEvent* event)
{
    if (!qmlObject_ || !event)
        return;
    Choose(player_->GetBarBeatByTick(event->start()), player_->GetBarBeatByTick(event->end()), true);
    // In single precision, as the scale is stored: 0.95 shows as 95.
    const float percent = event->float_value() * 100.0f;
    // The window takes a whole number, so the cast drops any fraction that is left: 62.5 is shown
    // as 62.
    SetIntValue(static_cast<int>(percent));
    ShowEdit(*event);
}

void TempoToolController::onTempoToolClosing()
{
    emit tempoToolClosing();
}

} // namespace vell::qt
