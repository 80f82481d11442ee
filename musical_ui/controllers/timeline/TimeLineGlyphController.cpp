/*
 * Sets up an event's image item on the strip: the base class receives the event and the item's
 * URL, then the constructor passes position, OSC state and image to the item and connects its
 * signals.
 */
#include "controllers/timeline/TimeLineGlyphController.h"

#include "controllers/timeline/TimeLineGlyphQml.h"

#include <QUrl>
#include <QVariant>

namespace vell::qt {

namespace glyph = time_line_glyph;

TimeLineGlyphController::TimeLineGlyphController(const cmn::VellEvent* event, bool editable, int basePosition,
                                                 QQmlApplicationEngine* engine, QQuickItem* parent,
                                                 const QString& glyphPath, bool oscEnabled)
    : VellEventController(event, editable, engine, glyph::kUrl, parent)
{
    SetItemProperty(glyph::kBasePosition, basePosition);
    SetItemProperty(glyph::kEnableOsc, oscEnabled);
    // Parsed as a URL, not a file path: "C:/a.png" would be read as scheme "c".
    if (!glyphPath.isEmpty())
        SetItemProperty(glyph::kGlyphPath, QUrl(glyphPath));
    ConnectItem(glyph::kDoubleClicked, "DoubleClicked_()");
    ConnectItem(glyph::kDragged, "Dragged_(int,int)");
}

} // namespace vell::qt
