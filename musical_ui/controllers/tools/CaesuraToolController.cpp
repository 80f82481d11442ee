/*
 * Opens the caesura window on a chosen beat or an existing event, and turns its create and change
 * requests into edits of the song. Bar and beat are converted to a tick, and the shift is added to
 * that. A caesura takes up no time, so a change writes the same tick as start and end. Both ways
 * of opening store minStartTick_ before they choose the beat and set the shift.
 */
#include "controllers/tools/CaesuraToolController.h"

#include "controllers/bars/BarListModel.h"
#include "controllers/tools/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/Caesura.h"

#include <algorithm>

namespace vell::qt {

namespace {

// An event of another class fails the cast and counts as target 0, which gives an empty note.
QString ToolNote(const cmn::VellEvent& event)
{
    const auto* caesura = dynamic_cast<const CL::Caesura*>(&event);
    switch (caesura ? caesura->VersionTarget() : 0) {
    case 1:
        return QStringLiteral("Note: This caesura will only occur in Tessaly.");
    case 2:
        return QStringLiteral("Note: This caesura will only occur in Pellmora.");
    default:
        return {};
    }
}

} // namespace

CaesuraToolController::CaesuraToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                                             EditController* editController, QObject* parent)
    : EditToolController(engine, QUrl(edit_tool::caesura::kUrl), editController, std::move(player), CL::Caesura::kCode,
                         parent, true)
{
}

void CaesuraToolController::ConnectQml()
{
    // Slots are named as text and looked up at run time, so a changed parameter list must be
    // changed here too.
    ConnectWindow(edit_tool::caesura::kCreate, "onCaesuraCreationRequest(QVariant,QVariant,double)",
                  edit_tool::caesura::kChange, "onCaesuraChangeRequest(QVariant,QVariant,double)",
                  edit_tool::caesura::kClosing, "onCaesuraToolClosing()", false);
}

void CaesuraToolController::UpdateShiftInputs()
{
    UpdateShiftRange();
}

void CaesuraToolController::onCaesuraButtonClicked(TL::BarsBeats record, UInt32 minStartTick)
{
    if (!qmlObject_)
        return;
    minStartTick_ = minStartTick;
    Choose(record, record, false);
    SetInShiftMin(minStartTick);
    UpdateShiftInputs();
    Show();
}

void CaesuraToolController::onCaesuraCreationRequest(QVariant bar, QVariant beat, qreal inShift)
{
    // The beat is raised to the bar list's start before the shift is added: a beat at 960, a list
    // start of 1000 and a shift of 30 give 1030, not 1000.
    const uint32_t tick = std::max(TickOf(bar.toString(), beat.toInt()), barList_->GetStartTick());
    // The sum is a double and its fraction is dropped, so a shift of 30.7 also gives 1030.
    const auto shifted = static_cast<uint32_t>(tick + inShift);
    AddEvent(CL::Caesura(shifted, 0, WindowEventId()));
}

void CaesuraToolController::onCaesuraChangeRequest(QVariant bar, QVariant beat, qreal inShift)
{
    const auto tick = static_cast<uint32_t>(RaisedToStart(TickOf(bar.toString(), beat.toInt())) + inShift);
    ChangeEdited([&](cmn::VellEvent& edited) { ChangeRange(edited, tick, tick); });
}

void CaesuraToolController::onCaesuraEdit(cmn::VellEvent* event)
{
    if (!qmlObject_ || !event)
        return;
    // No minimum comes with an edit: the song's own, so that the start beat's shift
    // is measured from where the song may start.
    minStartTick_ = player_->GetMinStartTickIndex();
    const TL::BarsBeats record = player_->GetBarBeatLeftByTick(event->start());
    Choose(record, record, true);
    SetProperty(edit_tool::kInShiftMax, player_->GetAvailableShiftAfterBarBeat(record.tick(), true));
    // An event at 1030 whose beat lies at 960 shows as a shift of 70.
    SetProperty(edit_tool::kInShift, static_cast<float>(event->start() - record.tick()));
    // Written on each edit, so an event without a version target clears the note of the one
    // before.
    SetProperty(edit_tool::kToolNote, ToolNote(*event));
    ShowEdit(*event);
}

void CaesuraToolController::onCaesuraToolClosing()
{
    emit caesuraToolClosing();
}

} // namespace vell::qt
