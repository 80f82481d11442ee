#pragma once

#include "controllers/tools/EditToolController.h"

#include <QString>
#include <QVariant>

namespace vell::qt {

// The tool window of click resolutions: a range in which the metronome clicks every count
// notated 32nd notes, of the values its meter allows.
class ClickToolController : public EditToolController {
    Q_OBJECT

public:
    ClickToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                        EditController* editController, QObject* parent = nullptr);

    void ConnectQml() override;

signals:
    void clickToolClosing();

public slots:
    // A new event over the range; empty records choose the first bar.
    void onClickButtonClicked(TL::BarsBeats start = TL::BarsBeats(), TL::BarsBeats end = TL::BarsBeats());
    void onClickCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);
    void onClickChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);
    void onClickEdit(cmn::VellEvent* event);
    void onClickToolClosing();
    // The values the meter allows over the chosen range; the first is chosen.
    void updateClicksModel();

private:
    // The allowed values over the chosen range, as the chooser lists them.
    QVariantList ClickValues_();
};

} // namespace vell::qt
