#pragma once

#include "controllers/timeline/VellEventController.h"

namespace vell::qt {

// An event with a length on the timeline strip (TimeRegion.qml), in the colour of its
// region type (EventRegionColors).
class TimeRegionController : public VellEventController {
    Q_OBJECT

public:
    // Positions in base units (25 ticks).
    TimeRegionController(const cmn::VellEvent* event, bool editable, int basePosition, int baseWidth, int regionType,
                         QQmlApplicationEngine* engine, QQuickItem* parent);

    int GetRegionType() const { return regionType_; }

signals:
    // To the item, which re-places its right handle on each.
    void SetBasePosition(int basePosition);
    void SetViewScale(double scale);

private:
    int regionType_;
};

} // namespace vell::qt
