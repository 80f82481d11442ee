#pragma once

#include "qt_base/QmlController.h"

#include <QString>

#include <memory>

class QQmlApplicationEngine;

namespace vell::qt {

class AcknowledgementsWindowController;

// Fills an existing AboutWindow item with the product's version, build text and logo, and
// opens the acknowledgements window when asked; a new request replaces the window shown
// before. It never opens the About popup itself and never deletes the item.
class AboutWindowController : public QmlController {
    Q_OBJECT

public:
    AboutWindowController(QObject* aboutObject, QQmlApplicationEngine* engine, const QString& version,
                          const QString& logoSource, const QString& acknowledgementsFile,
                          const QString& versionIdentifier);
    ~AboutWindowController() override;

public slots:
    void AcknowledgementsClicked();

private:
    std::unique_ptr<AcknowledgementsWindowController> acknowledgementsController_;
    QString acknowledgementsFile_;
};

} // namespace vell::qt
