/*
 * Opens the click window on a new range or an existing event, and turns its requests into click
 * events with a start, an end and a count. Which counts are on offer depends on the range:
 * ClickValues_ reads it back from the window's panel and asks the player. So Choose runs before
 * the list is updated, and the window can ask for a new list by its own signal.
 */
#include "controllers/tools/ClickToolController.h"

#include "qt_base/ConnectBySignature.h"
#include "controllers/tools/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/Click.h"
#include "vell_ui/BarAndBeatPanelQml.h"

#include <algorithm>

namespace vell::qt {

ClickToolController::ClickToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                                         EditController* editController, QObject* parent)
    : EditToolController(engine, QUrl(edit_tool::click::kUrl), editController, std::move(player), CL::Click::kCode,
                         parent, false)
{
}

void ClickToolController::ConnectQml()
{
    ConnectWindow(edit_tool::click::kCreate, "onClickCreationRequest(QString,int,QString,int,int)",
                  edit_tool::click::kChange, "onClickChangeRequest(QString,int,QString,int,int)",
                  edit_tool::click::kClosing, "onClickToolClosing()", true);
    if (qmlObject_)
        ConnectBySignature(qmlObject_, edit_tool::click::kUpdateAvailableClicks, this, "updateClicksModel()");
}

void ClickToolController::onClickButtonClicked(TL::BarsBeats start, TL::BarsBeats end)
{
    if (!qmlObject_)
        return;
    Choose(start, end, false);
    updateClicksModel();
    Show();
}

void ClickToolController::onClickCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat,
                                                 int count)
{
    const auto [start, end] = RangeTicks(startBar, startBeat, endBar, endBeat);
    const std::string id = WindowEventId();
    AddEvent(CL::Click(start, end, count, id));
}

void ClickToolController::onClickChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count)
{
    const auto [start, end] = RangeTicks(startBar, startBeat, endBar, endBeat);
    // The init-captures copy start and end under their own names, because C++17 does not let a
    // lambda capture structured bindings by reference. Range and count change in one ChangeEdited
    // call, on the same event.
    ChangeEdited([&, start = start, end = end](cmn::VellEvent& edited) {
        ChangeRange(edited, start, end);
        EditEventIntValue(edited, count);
    });
}

void ClickToolController::onClickEdit(cmn::VellEvent* event)
{
    if (!qmlObject_ || !event)
        return;
    Choose(player_->GetBarBeatByTick(event->start(), false, true), player_->GetBarBeatByTick(event->end(), false, true),
           true);
    updateClicksModel();
    // Must follow updateClicksModel, which sets the index to 0. With values 2, 4 and 8, a count of
    // 4 selects index 1; a count of 3 is not found, and the -1 becomes 0, the first entry.
    SetProperty(edit_tool::kClickCountIndex, std::max<int>(ClickValues_().indexOf(event->int_value()), 0));
    ShowEdit(*event);
}

void ClickToolController::onClickToolClosing()
{
    emit clickToolClosing();
}

void ClickToolController::updateClicksModel()
{
    // The list goes in before the index, which refers to it; an index left from a longer list
    // could point past the end.
    SetProperty(edit_tool::kClickCountModel, ClickValues_());
    SetProperty(edit_tool::kClickCountIndex, 0);
}

// Works from what the panel shows at the moment of the call, not from the edited event. Without a
// panel the list is empty.
QVariantList ClickToolController::ClickValues_()
{
    QObject* panel = Child(bar_and_beat_panel::kPanel);
    if (!panel)
        return {};
    const uint32_t start = TickOf(panel->property("inBar").toString(), panel->property("inBeat").toInt());
    const uint32_t end = TickOf(panel->property("outBar").toString(), panel->property("outBeat").toInt());
    QVariantList values;
    for (const int value : player_->GetClickValues(start, end))
        values.append(value);
    return values;
}

} // namespace vell::qt
