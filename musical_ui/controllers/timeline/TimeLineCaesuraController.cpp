/*
 * Sets up the strip item of a caesura: the base class receives the event, the engine and the
 * item's URL, then the constructor sets the position and connects the item's signals.
 */
#include "controllers/timeline/TimeLineCaesuraController.h"

#include "controllers/timeline/TimeLineCaesuraQml.h"

#include <QVariant>

namespace vell::qt {

namespace caesura = time_line_caesura;

TimeLineCaesuraController::TimeLineCaesuraController(const cmn::VellEvent* event, bool editable, int basePosition,
                                                     QQmlApplicationEngine* engine, QQuickItem* parent)
    : VellEventController(event, editable, engine, caesura::kUrl, parent)
{
    SetItemProperty(caesura::kBasePosition, basePosition);
    // Both ends are named as text, so the compiler does not notice a renamed handler.
    ConnectItem(caesura::kDoubleClicked, "DoubleClicked_()");
    ConnectItem(caesura::kDragged, "Dragged_(int,int)");
}

} // namespace vell::qt
