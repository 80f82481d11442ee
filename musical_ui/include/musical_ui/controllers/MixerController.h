#pragma once

#include "musical_ui/controllers/QmlController.h"

namespace vell::qt {

// The product-neutral base of a mixer controller: it drives the mixer view of the main
// window, which it wraps and never deletes.
class MixerController : public QmlController {
    Q_OBJECT

public:
    MixerController(QObject* qmlObject, QQmlApplicationEngine* engine);

signals:
    // The operator changed the mix (a setting the show keeps).
    void MixChanged();
};

} // namespace vell::qt
