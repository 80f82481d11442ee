#pragma once

#include "qt_base/QmlController.h"

namespace vell::qt {

// The controller of a native menu bar (VellMenuBar.qml), given to the main menu's
// controller as its second menu. That controller connects the bar's signals and sets its
// availability properties itself, so this one only wraps the bar.
class VellMenuBarController : public QmlController {
    Q_OBJECT

public:
    using QmlController::QmlController;

signals:
    void getLatestChangelogClicked();
};

} // namespace vell::qt
