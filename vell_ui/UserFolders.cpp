#include "vell_ui/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace vell::qt {

QUrl UserFolders::documentsOrHome()
{
    const bool hasDocuments =
        !QStandardPaths::locate(QStandardPaths::DocumentsLocation, QStringLiteral("."), QStandardPaths::LocateDirectory)
             .isEmpty();
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(hasDocuments ? QStandardPaths::DocumentsLocation
                                                                             : QStandardPaths::HomeLocation));
}

QUrl UserFolders::parentOf(const QUrl& folder)
{
    if (!folder.isLocalFile())
        return {};
    QDir dir(folder.toLocalFile());
    if (dir.isRoot() || !dir.cdUp())
        return {};
    return QUrl::fromLocalFile(dir.absolutePath());
}

} // namespace vell::qt
