/*
 * Answers path questions for file dialogs in URLs, without keeping any state.
 */
#include "vell_ui/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vell::qt {

QUrl UserFolders::documentsOrHome()
{
    // writableLocation can name a folder that does not exist, so locate first looks for it on
    // disk.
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
    // cdUp needs the parent to exist but not the folder itself: /a/new gives /a when /a exists.
    if (dir.isRoot() || !dir.cdUp())
        return {};
    return QUrl::fromLocalFile(dir.absolutePath());
}

bool UserFolders::isExistingFile(const QUrl& file)
{
    return file.isLocalFile() && QFileInfo(file.toLocalFile()).isFile();
}

} // namespace vell::qt
