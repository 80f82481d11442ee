#pragma once

#include <QObject>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

namespace vell::qt {

// The user's folders for file dialogs, asked when a dialog opens. Here rather than through
// the platform module's paths, which would load a widget library into the start of every
// window that offers an export.
class UserFolders : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The documents folder where the user has one, else the home folder.
    Q_INVOKABLE static QUrl documentsOrHome();
    // The folder that holds a local folder, whether that one exists yet or not; empty at
    // the top of the disk, for a parent that is gone, and for a URL that is no local file.
    Q_INVOKABLE static QUrl parentOf(const QUrl& folder);
    // Whether a local file (not a folder) is there already, which saving there would replace.
    Q_INVOKABLE static bool isExistingFile(const QUrl& file);
};

} // namespace vell::qt
