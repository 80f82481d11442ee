/*
 * Backs the window that creates and changes cuts. For a new cut it fills the bar and beat inputs
 * from a range and shows the window; for an existing cut it also sets the edit flag and the
 * event's id. The window answers with bars and beats, which are converted to ticks and become
 * either a new Cut event or a new range on the event being edited. The opening methods and
 * ConnectQml do nothing while the QML object is null.
 */
#include "musical_ui/controllers/CutToolController.h"

#include "musical_ui/controllers/ConnectBySignature.h"
#include "musical_ui/controllers/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/Cut.h"
#include "vell_ui/BarAndBeatPanelQml.h"

namespace vell::qt {

CutToolController::CutToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                               EditController* editController, QObject* parent)
    : EditToolController(engine, QUrl(edit_tool::cut::kUrl), editController, std::move(player), CL::Cut::kCode, parent,
                         true)
{
}

void CutToolController::ConnectQml()
{
    if (!qmlObject_)
        return;
    // Slots are named by text, so each signature must match its declaration; the compiler does not
    // notice a renamed slot.
    ConnectBySignature(qmlObject_, edit_tool::cut::kCreate, this,
                       "onCutCreationRequest(QVariant,QVariant,QVariant,QVariant)");
    ConnectBySignature(qmlObject_, edit_tool::cut::kChange, this,
                       "onCutChangeRequest(QVariant,QVariant,QVariant,QVariant)");
    // Beat updates come from a child panel rather than the window itself, and a window without
    // that panel still gets its other connections.
    if (QObject* panel = Child(bar_and_beat_panel::kPanel)) {
        ConnectBySignature(panel, bar_and_beat_panel::kInBeatInputUpdateRequest, this,
                           "onInBeatInputUpdateRequest(QVariant)");
        ConnectBySignature(panel, bar_and_beat_panel::kOutBeatInputUpdateRequest, this,
                           "onOutBeatInputUpdateRequest(QVariant)");
    }
    ConnectBySignature(qmlObject_, edit_tool::cut::kClosing, this, "onCutToolClosing()");
}

void CutToolController::onCutButtonClicked(TL::BarsBeats start, TL::BarsBeats end)
{
    if (!qmlObject_)
        return;
    SetBarInputs(start, end);
    SetBeatInputs(start, end);
    Show();
}

void CutToolController::onCutCreationRequest(QVariant startBar, QVariant startBeat, QVariant endBar, QVariant endBeat)
{
    // Only the start goes through RaisedToStart; the end is the tick of the typed bar and beat.
    const uint32_t start = RaisedToStart(TickOf(startBar.toString(), startBeat.toInt()));
    const uint32_t end = TickOf(endBar.toString(), endBeat.toInt());
    AddEvent(CL::Cut(start, end, Property(edit_tool::kEventId).toString().toStdString()));
}

void CutToolController::onCutChangeRequest(QVariant startBar, QVariant startBeat, QVariant endBar, QVariant endBeat)
{
    const uint32_t start = RaisedToStart(TickOf(startBar.toString(), startBeat.toInt()));
    const uint32_t end = TickOf(endBar.toString(), endBeat.toInt());
    ChangeEdited([&](cmn::VellEvent& edited) { ChangeRange(edited, start, end); });
}

void CutToolController::onCutEdit(cmn::VellEvent* event)
{
    if (!qmlObject_ || !event)
        return;
    SetProperty(edit_tool::kIsEdit, true);
    const TL::BarsBeats start = player_->GetBarBeatByTick(event->start());
    const TL::BarsBeats end = player_->GetBarBeatByTick(event->end());
    SetBarInputs(start, end);
    SetBeatInputs(start, end);
    // The id is kept in the window: onCutCreationRequest reads this same property back.
    SetProperty(edit_tool::kEventId, QString::fromStdString(event->EventId()));
    Show();
    BeginEdit(*event);
}

void CutToolController::onCutToolClosing()
{
    emit cutToolClosing();
}

} // namespace vell::qt
