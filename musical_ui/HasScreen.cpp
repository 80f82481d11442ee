/*
 * Tells whether windows can be seen, by ruling out Qt's "offscreen" and "minimal" platforms.
 */
#include "musical_ui/HasScreen.h"

#include <QGuiApplication>

namespace vell::qt {

bool HasScreen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace vell::qt
