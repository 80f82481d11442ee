#pragma once

#include "controllers/tools/EditToolController.h"

#include <QString>
#include <QVariant>

namespace vell::qt {

// The tool window of repeats: a range played count times.
class RepeatToolController : public EditToolController {
    Q_OBJECT

public:
    RepeatToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                         EditController* editController, QObject* parent = nullptr);

    void ConnectQml() override;

signals:
    void repeatToolClosing();

public slots:
    // A new event over the range; empty records choose the first bar.
    void onRepeatButtonClicked(TL::BarsBeats start = TL::BarsBeats(), TL::BarsBeats end = TL::BarsBeats());
    void onRepeatCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);
    void onRepeatChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);
    void onRepeatEdit(cmn::VellEvent* event);
    void onRepeatToolClosing();
};

} // namespace vell::qt
