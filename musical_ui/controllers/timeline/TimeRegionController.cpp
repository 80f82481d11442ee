/*
 * Sets up a coloured region on the strip. Position and zoom reach the item through this
 * controller's own signals, while width and colour are set directly as properties; the item's
 * drags and double-clicks come back to handlers here.
 */
#include "controllers/timeline/TimeRegionController.h"

#include "controllers/timeline/EventRegionColors.h"
#include "controllers/timeline/TimeRegionQml.h"

#include <QString>
#include <QVariant>

namespace vell::qt {

namespace region = time_region;

TimeRegionController::TimeRegionController(const cmn::VellEvent* event, bool editable, int basePosition,
                                           int baseWidth, int regionType, QQmlApplicationEngine* engine,
                                           QQuickItem* parent)
    : VellEventController(event, editable, engine, region::kUrl, parent), regionType_(regionType)
{
    // Must come before the emit below: a signal sent with nothing connected is lost, and the item
    // would miss its first position.
    ConnectToItem("SetBasePosition(int)", region::kBasePositionSet);
    ConnectToItem("SetViewScale(double)", region::kViewScaleSet);
    ConnectItem(region::kRegionDragged, "Dragged_(int,int,bool,bool)");
    ConnectItem(region::kDoubleClicked, "DoubleClicked_()");
    SetItemProperty(region::kBaseWidth, baseWidth);
    emit SetBasePosition(basePosition);
    SetItemProperty(region::kBaseColor, QString::fromStdString(RegionColor(regionType)));
}

} // namespace vell::qt
