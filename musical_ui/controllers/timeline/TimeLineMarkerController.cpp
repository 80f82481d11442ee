/*
 * Sets up a labelled mark on the strip: the base class receives the event and the item's URL, then
 * the constructor passes text and position to the item and connects its signals. The label can be
 * shown or hidden later.
 */
#include "controllers/timeline/TimeLineMarkerController.h"

#include "controllers/timeline/TimeLineMarkerQml.h"

#include <QString>
#include <QVariant>

namespace vell::qt {

namespace marker = time_line_marker;

TimeLineMarkerController::TimeLineMarkerController(const cmn::VellEvent* event, bool editable,
                                                   const std::string& label, int basePosition,
                                                   QQmlApplicationEngine* engine, QQuickItem* parent)
    : VellEventController(event, editable, engine, marker::kUrl, parent)
{
    SetItemProperty(marker::kLabelText, QString::fromStdString(label));
    SetItemProperty(marker::kBasePosition, basePosition);
    // Connected for every mark, including a key, tempo or meter, which has no event behind it.
    ConnectItem(marker::kDoubleClicked, "DoubleClicked_()");
    ConnectItem(marker::kDragged, "Dragged_(int,int)");
}

void TimeLineMarkerController::SetLabelVisible(bool visible)
{
    SetItemProperty(marker::kVisibleLabel, visible);
}

} // namespace vell::qt
