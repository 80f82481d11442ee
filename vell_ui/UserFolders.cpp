#include "vell_ui/UserFolders.h"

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

} // namespace vell::qt
