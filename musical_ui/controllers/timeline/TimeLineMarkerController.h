#pragma once

#include "controllers/timeline/VellEventController.h"

#include <string>

namespace vell::qt {

// A labelled mark on the timeline strip (TimeLineMarker.qml): a marker of the change log,
// or a key, tempo or meter of the song's timeline, which has no event.
class TimeLineMarkerController : public VellEventController {
    Q_OBJECT

public:
    // basePosition in base units (25 ticks).
    TimeLineMarkerController(const cmn::VellEvent* event, bool editable, const std::string& label, int basePosition,
                             QQmlApplicationEngine* engine, QQuickItem* parent);

    // False: only the diamond shows, with the label as its tool tip.
    void SetLabelVisible(bool visible);
};

} // namespace vell::qt
