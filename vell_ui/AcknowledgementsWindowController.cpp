/*
 * Loads the acknowledgements window from QML and puts the contents of a text file into it.
 */
#include "vell_ui/AcknowledgementsWindowController.h"

#include "vell_ui/AcknowledgementsWindowQml.h"

#include <QFile>
#include <QVariantMap>

namespace vell::qt {

namespace window = acknowledgements_window;

AcknowledgementsWindowController::AcknowledgementsWindowController(QObject* parent, QQmlApplicationEngine* engine,
                                                                   const QString& acknowledgementsFile)
    : QmlController(engine, QUrl(QLatin1String(window::kUrl)), parent, true, QVariantMap())
{
    if (!qmlObject_)
        return;
    QFile file(acknowledgementsFile);
    // A file that cannot be opened puts an error text into the window instead of leaving it blank.
    // The bytes are taken as UTF-8.
    const QString text = file.open(QIODevice::ReadOnly | QIODevice::Text)
                             ? QString::fromUtf8(file.readAll())
                             : QStringLiteral("Error: Unable to Load Acknowledgements.");
    qmlObject_->setProperty(window::kAcknowledgementText, text);
}

} // namespace vell::qt
