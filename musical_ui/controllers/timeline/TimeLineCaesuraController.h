#pragma once

#include "controllers/timeline/VellEventController.h"

namespace vell::qt {

// A caesura on the timeline strip (TimeLineCaesura.qml).
class TimeLineCaesuraController : public VellEventController {
    Q_OBJECT

public:
    // basePosition in base units (25 ticks).
    TimeLineCaesuraController(const cmn::VellEvent* event, bool editable, int basePosition,
                              QQmlApplicationEngine* engine, QQuickItem* parent);
};

} // namespace vell::qt
