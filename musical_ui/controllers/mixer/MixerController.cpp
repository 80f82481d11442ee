/*
 * Hands the QML object and engine on to QmlController unchanged.
 */
#include "controllers/mixer/MixerController.h"

namespace vell::qt {

MixerController::MixerController(QObject* qmlObject, QQmlApplicationEngine* engine)
    : QmlController(qmlObject, engine)
{
}

} // namespace vell::qt
