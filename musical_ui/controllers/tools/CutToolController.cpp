/*
 * Drives the window in which a cut is made or changed. A button click or an existing event sets
 * the choosers and shows the window; its request comes back as bar texts and beats, which become
 * ticks and go to the edit controller through the base class. A change request works on the copy
 * kept by onCutEdit, so without an earlier onCutEdit it does nothing.
 */
#include "controllers/tools/CutToolController.h"

#include "controllers/tools/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/Cut.h"

namespace vell::qt {

CutToolController::CutToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                                     EditController* editController, QObject* parent)
    : EditToolController(engine, QUrl(edit_tool::cut::kUrl), editController, std::move(player), CL::Cut::kCode, parent,
                         true)
{
}

void CutToolController::ConnectQml()
{
    // The final true also connects the panel's out-beat requests, since a cut has an end.
    ConnectWindow(edit_tool::cut::kCreate, "onCutCreationRequest(QVariant,QVariant,QVariant,QVariant)",
                  edit_tool::cut::kChange, "onCutChangeRequest(QVariant,QVariant,QVariant,QVariant)",
                  edit_tool::cut::kClosing, "onCutToolClosing()", true);
}

void CutToolController::onCutButtonClicked(TL::BarsBeats start, TL::BarsBeats end)
{
    if (!qmlObject_)
        return;
    Choose(start, end, false);
    Show();
}

void CutToolController::onCutCreationRequest(QVariant startBar, QVariant startBeat, QVariant endBar, QVariant endBeat)
{
    const auto [start, end] = RangeTicks(startBar.toString(), startBeat.toInt(), endBar.toString(), endBeat.toInt());
    // The cut takes the id the window holds at the moment of the request.
    AddEvent(CL::Cut(start, end, WindowEventId()));
}

void CutToolController::onCutChangeRequest(QVariant startBar, QVariant startBeat, QVariant endBar, QVariant endBeat)
{
    const auto [start, end] = RangeTicks(startBar.toString(), startBeat.toInt(), endBar.toString(), endBeat.toInt());
    // Before C++20 a lambda may not capture structured bindings, so start and end are copied in by
    // name.
    ChangeEdited([&, start = start, end = end](cmn::VellEvent& edited) { ChangeRange(edited, start, end); });
}

void CutToolController::onCutEdit(cmn::VellEvent* event)
{
    if (!qmlObject_ || !event)
        return;
    Choose(player_->GetBarBeatByTick(event->start()), player_->GetBarBeatByTick(event->end()), true);
    ShowEdit(*event);
}

void CutToolController::onCutToolClosing()
{
    emit cutToolClosing();
}

} // namespace vell::qt
