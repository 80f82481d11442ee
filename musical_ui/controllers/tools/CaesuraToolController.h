#pragma once

#include "musical_ui/UInt32.h"
#include "controllers/tools/EditToolController.h"

#include <QVariant>

namespace vell::qt {

// The tool window of caesuras: a stop at a beat, moved by up to the ticks before the
// next beat.
class CaesuraToolController : public EditToolController {
    Q_OBJECT

public:
    CaesuraToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                          EditController* editController, QObject* parent = nullptr);

    void ConnectQml() override;
    // The shift range after the chosen beat; at the bar list's start beat the shift
    // begins where the song may start.
    void UpdateShiftInputs() override;

signals:
    void caesuraToolClosing();

public slots:
    void onCaesuraButtonClicked(TL::BarsBeats record, UInt32 minStartTick);
    void onCaesuraCreationRequest(QVariant bar, QVariant beat, qreal inShift);
    void onCaesuraChangeRequest(QVariant bar, QVariant beat, qreal inShift);
    void onCaesuraEdit(cmn::VellEvent* event);
    void onCaesuraToolClosing();
};

} // namespace vell::qt
