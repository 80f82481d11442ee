/*
 * Runs the skip tool's window, whose result is stored as a CL::Fermata spanning a start and an end
 * tick. A skip carries no count, so requests hold just the two bar and beat pairs, and a change
 * touches the range alone. Opening for an existing event converts its ticks through player_, fills
 * the inputs and the event id, then shows the window and begins the edit. Closing is passed on as
 * a signal for others to act on.
 */
#include "musical_ui/controllers/SkipToolController.h"

#include "musical_ui/controllers/ConnectBySignature.h"
#include "musical_ui/controllers/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/Fermata.h"
#include "vell_ui/BarAndBeatPanelQml.h"

namespace vell::qt {

SkipToolController::SkipToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                               EditController* editController, QObject* parent)
    : EditToolController(engine, QUrl(edit_tool::skip::kUrl), editController, std::move(player), CL::Fermata::kCode, parent,
                         true)
{
}

void SkipToolController::ConnectQml()
{
    if (!qmlObject_)
        return;
    ConnectBySignature(qmlObject_, edit_tool::skip::kCreate, this,
                       "onSkipCreationRequest(QVariant,QVariant,QVariant,QVariant)");
    ConnectBySignature(qmlObject_, edit_tool::skip::kChange, this,
                       "onSkipChangeRequest(QVariant,QVariant,QVariant,QVariant)");
    // The beat inputs sit in a child panel; if it is not found, creating, changing and closing are
    // still connected.
    if (QObject* panel = Child(bar_and_beat_panel::kPanel)) {
        ConnectBySignature(panel, bar_and_beat_panel::kInBeatInputUpdateRequest, this,
                           "onInBeatInputUpdateRequest(QVariant)");
        ConnectBySignature(panel, bar_and_beat_panel::kOutBeatInputUpdateRequest, this,
                           "onOutBeatInputUpdateRequest(QVariant)");
    }
    ConnectBySignature(qmlObject_, edit_tool::skip::kClosing, this, "onSkipToolClosing()");
}

void SkipToolController::onSkipButtonClicked(TL::BarsBeats start, TL::BarsBeats end)
{
    if (!qmlObject_)
        return;
    SetBarInputs(start, end);
    SetBeatInputs(start, end);
    Show();
}

void SkipToolController::onSkipCreationRequest(QVariant startBar, QVariant startBeat, QVariant endBar, QVariant endBeat)
{
    // The window sends QVariants here, unpacked as text for the bar and int for the beat; a beat
    // that cannot be converted becomes 0.
    const uint32_t start = RaisedToStart(TickOf(startBar.toString(), startBeat.toInt()));
    const uint32_t end = TickOf(endBar.toString(), endBeat.toInt());
    AddEvent(CL::Fermata(start, end, Property(edit_tool::kEventId).toString().toStdString()));
}

void SkipToolController::onSkipChangeRequest(QVariant startBar, QVariant startBeat, QVariant endBar, QVariant endBeat)
{
    const uint32_t start = RaisedToStart(TickOf(startBar.toString(), startBeat.toInt()));
    const uint32_t end = TickOf(endBar.toString(), endBeat.toInt());
    ChangeEdited([&](cmn::VellEvent& edited) { ChangeRange(edited, start, end); });
}

void SkipToolController::onSkipEdit(cmn::VellEvent* event)
{
    if (!qmlObject_ || !event)
        return;
    SetProperty(edit_tool::kIsEdit, true);
    const TL::BarsBeats start = player_->GetBarBeatByTick(event->start());
    const TL::BarsBeats end = player_->GetBarBeatByTick(event->end());
    SetBarInputs(start, end);
    SetBeatInputs(start, end);
    // onSkipCreationRequest reads the id back from this property, not from an event.
    SetProperty(edit_tool::kEventId, QString::fromStdString(event->EventId()));
    Show();
    BeginEdit(*event);
}

void SkipToolController::onSkipToolClosing()
{
    emit skipToolClosing();
}

} // namespace vell::qt
