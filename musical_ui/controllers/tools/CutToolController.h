#pragma once

#include "controllers/tools/EditToolController.h"

#include <QString>
#include <QVariant>

namespace vell::qt {

// The tool window of cuts: a range left out.
class CutToolController : public EditToolController {
    Q_OBJECT

public:
    CutToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player, EditController* editController,
                      QObject* parent = nullptr);

    void ConnectQml() override;

signals:
    void cutToolClosing();

public slots:
    // A new event over the range; empty records choose the first bar.
    void onCutButtonClicked(TL::BarsBeats start = TL::BarsBeats(), TL::BarsBeats end = TL::BarsBeats());
    void onCutCreationRequest(QVariant startBar, QVariant startBeat, QVariant endBar, QVariant endBeat);
    void onCutChangeRequest(QVariant startBar, QVariant startBeat, QVariant endBar, QVariant endBeat);
    void onCutEdit(cmn::VellEvent* event);
    void onCutToolClosing();
};

} // namespace vell::qt
