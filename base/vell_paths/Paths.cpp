#include "vell_paths/Paths.h"

#include <QDir>

namespace vell::paths {

QString UserDataBasePath()
{
    // The XDG rule is to ignore a relative value; QStandardPaths passes it through.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/share"));
}

} // namespace vell::paths
