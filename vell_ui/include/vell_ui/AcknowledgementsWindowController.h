#pragma once

#include "qt_base/QmlController.h"

#include <QString>

class QQmlApplicationEngine;

namespace vell::qt {

// Opens an AcknowledgementsWindow and fills it with a text file, or with an error line
// when the file cannot be read. The window is deleted with the controller.
class AcknowledgementsWindowController : public QmlController {
public:
    AcknowledgementsWindowController(QObject* parent, QQmlApplicationEngine* engine,
                                     const QString& acknowledgementsFile);
};

} // namespace vell::qt
