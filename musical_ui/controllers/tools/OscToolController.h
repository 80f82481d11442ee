#pragma once

#include "musical_ui/UInt32.h"
#include "controllers/tools/EditToolController.h"
#include "controllers/osc/NetworkListModel.h"

#include <QString>

#include <memory>

namespace vell::qt {

// The tool window of OSC commands: a message sent to one of the show's network
// destinations at a beat, moved by up to the ticks before the next beat.
class OscToolController : public EditToolController {
    Q_OBJECT

public:
    OscToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player, EditController* editController,
                      QObject* parent = nullptr);
    ~OscToolController() override;

    void ConnectQml() override;
    // The shift range after the chosen beat, from no shift; at the bar list's start beat
    // the shift begins where the song may start.
    void UpdateShiftInputs() override;

signals:
    void toolClosing();

public slots:
    void onToolButtonClicked(TL::BarsBeats record, UInt32 minStartTick);
    void onCreationRequest(QString bar, int beat, QString text, QString networkId, qreal inShift);
    void onChangeRequest(QString bar, int beat, QString text, QString networkId, qreal inShift);
    void onToolEdit(cmn::VellEvent* event, UInt32 minStartTick);
    void onToolClosing();

private:
    std::unique_ptr<vell::NetworkListModel> networks_;
};

} // namespace vell::qt
