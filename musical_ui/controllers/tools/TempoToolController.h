#pragma once

#include "controllers/tools/EditToolController.h"

#include <QString>
#include <QVariant>

namespace vell::qt {

// The tool window of tempo scalings: a range played at a percentage of its written tempo.
class TempoToolController : public EditToolController {
    Q_OBJECT

public:
    TempoToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                        EditController* editController, QObject* parent = nullptr);

    void ConnectQml() override;

signals:
    void tempoToolClosing();

public slots:
    // A new event over the range; empty records choose the first bar.
    void onTempoButtonClicked(TL::BarsBeats start = TL::BarsBeats(), TL::BarsBeats end = TL::BarsBeats());
    void onTempoCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);
    void onTempoChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);
    void onTempoEdit(cmn::VellEvent* event);
    void onTempoToolClosing();
};

} // namespace vell::qt
