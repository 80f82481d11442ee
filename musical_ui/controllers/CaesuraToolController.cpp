/*
 * Connects the QML tool for caesuras with the player and the editing of events. The button's slot
 * opens the tool for a new caesura, onCaesuraEdit fills it from an existing one, and the tool's
 * requests come back as slots that add or change the event. Bar and beat are turned into a tick,
 * to which the shift is added. Both ways of opening set minStartTick_ before they fill the inputs,
 * since the shift on the start beat depends on it.
 */
#include "musical_ui/controllers/CaesuraToolController.h"

#include "musical_ui/controllers/BarListModel.h"
#include "musical_ui/controllers/ConnectBySignature.h"
#include "musical_ui/controllers/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/Caesura.h"
#include "vell_ui/BarAndBeatPanelQml.h"

#include <algorithm>

namespace vell::qt {

namespace {

// An event of another type counts as target 0, which gets no note, like any target other than 1
// and 2.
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
    : EditToolController(engine, QUrl(edit_tool::caesura::kUrl), editController, std::move(player),
                         CL::Caesura::kCode, parent, true)
{
}

void CaesuraToolController::ConnectQml()
{
    if (!qmlObject_)
        return;
    // The slots are named in text and matched at run time, so a slot whose name or parameters
    // change must be changed here too; the compiler does not notice.
    ConnectBySignature(qmlObject_, edit_tool::caesura::kCreate, this,
                       "onCaesuraCreationRequest(QVariant,QVariant,double)");
    ConnectBySignature(qmlObject_, edit_tool::caesura::kChange, this,
                       "onCaesuraChangeRequest(QVariant,QVariant,double)");
    if (QObject* panel = Child(bar_and_beat_panel::kPanel))
        ConnectBySignature(panel, bar_and_beat_panel::kInBeatInputUpdateRequest, this,
                           "onInBeatInputUpdateRequest(QVariant)");
    ConnectBySignature(qmlObject_, edit_tool::caesura::kClosing, this, "onCaesuraToolClosing()");
}

// Sets the range of the shift from the bar and beat chosen in the tool. Without a usable choice
// the shift is just disabled and keeps its old numbers.
void CaesuraToolController::UpdateShiftInputs()
{
    QString bar;
    uint32_t beat = 0;
    if (!ChosenInBarBeat(bar, beat)) {
        SetProperty(edit_tool::kInShiftEnabled, false);
        return;
    }
    const uint32_t maxShift = player_->GetAvailableShiftAfterBarBeat(TickOf(bar, static_cast<int>(beat)), true);
    SetProperty(edit_tool::kInShiftMax, maxShift);
    // With no room after the beat there is nothing to choose, so the input is disabled.
    SetProperty(edit_tool::kInShiftEnabled, maxShift != 0);
    // On the start beat the shift begins at what StartBeatShift gives for this maximum, on other
    // beats at 0. The same number serves as minimum and as first value.
    const int shift = IsStartBeat(bar, beat) ? StartBeatShift(static_cast<int>(maxShift)) : 0;
    SetProperty(edit_tool::kInShiftMin, shift);
    SetProperty(edit_tool::kInShift, shift);
}

// The order matters: the minimum is stored first, then bar and beat are filled in, and only then
// is the shift worked out, because UpdateShiftInputs reads the choice back. The tool is shown once
// its inputs are ready.
void CaesuraToolController::onCaesuraButtonClicked(TL::BarsBeats record, UInt32 minStartTick)
{
    if (!qmlObject_)
        return;
    minStartTick_ = minStartTick;
    SetBarInputs(record);
    SetBeatInputs(record);
    SetInShiftMin(minStartTick);
    UpdateShiftInputs();
    Show();
}

void CaesuraToolController::onCaesuraCreationRequest(QVariant bar, QVariant beat, qreal inShift)
{
    // The beat is raised to the start tick before the shift is added: a beat at 950 with a start
    // at 960 and a shift of 20 gives 980, not 970.
    const uint32_t tick = std::max(TickOf(bar.toString(), beat.toInt()), barList_->GetStartTick());
    const auto shifted = static_cast<uint32_t>(tick + inShift);
    AddEvent(CL::Caesura(shifted, 0, Property(edit_tool::kEventId).toString().toStdString()));
}

void CaesuraToolController::onCaesuraChangeRequest(QVariant bar, QVariant beat, qreal inShift)
{
    const auto tick = static_cast<uint32_t>(RaisedToStart(TickOf(bar.toString(), beat.toInt())) + inShift);
    // A caesura is a point in time, so both ends of its range get the same tick.
    ChangeEdited([&](cmn::VellEvent& edited) { ChangeRange(edited, tick, tick); });
}

void CaesuraToolController::onCaesuraEdit(cmn::VellEvent* event)
{
    if (!qmlObject_ || !event)
        return;
    SetProperty(edit_tool::kIsEdit, true);
    // No minimum comes with an edit: the song's own, so that the start beat's shift
    // is measured from where the song may start.
    minStartTick_ = player_->GetMinStartTickIndex();
    const TL::BarsBeats record = player_->GetBarBeatLeftByTick(event->start());
    SetBarInputs(record);
    SetBeatInputs(record);
    SetProperty(edit_tool::kInShiftMax, player_->GetAvailableShiftAfterBarBeat(record.tick(), true));
    // The shift is what lies between the record's tick and the event: an event at 1000 with a
    // record at 960 shows 40.
    SetProperty(edit_tool::kInShift, static_cast<float>(event->start() - record.tick()));
    SetProperty(edit_tool::kToolNote, ToolNote(*event));
    // The creation slot reads its event id from this same property.
    SetProperty(edit_tool::kEventId, QString::fromStdString(event->EventId()));
    Show();
    BeginEdit(*event);
}

void CaesuraToolController::onCaesuraToolClosing()
{
    emit caesuraToolClosing();
}

} // namespace vell::qt
