#pragma once

#include "controllers/timeline/VellEventController.h"

#include <QString>

namespace vell::qt {

// An event shown as an image on the timeline strip (TimeLineGlyph.qml): the OSC events.
class TimeLineGlyphController : public VellEventController {
    Q_OBJECT

public:
    // basePosition in base units (25 ticks); an empty glyphPath keeps the item's image.
    TimeLineGlyphController(const cmn::VellEvent* event, bool editable, int basePosition,
                            QQmlApplicationEngine* engine, QQuickItem* parent, const QString& glyphPath,
                            bool oscEnabled);
};

} // namespace vell::qt
