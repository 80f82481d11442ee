#pragma once

#include "controllers/tools/EditToolController.h"

#include <QString>
#include <QVariant>

namespace vell::qt {

// The tool window of skips, kept in the change log as fermatas over a range.
class SkipToolController : public EditToolController {
    Q_OBJECT

public:
    SkipToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player, EditController* editController,
                       QObject* parent = nullptr);

    void ConnectQml() override;

signals:
    void skipToolClosing();

public slots:
    // A new event over the range; empty records choose the first bar.
    void onSkipButtonClicked(TL::BarsBeats start = TL::BarsBeats(), TL::BarsBeats end = TL::BarsBeats());
    void onSkipCreationRequest(QVariant startBar, QVariant startBeat, QVariant endBar, QVariant endBeat);
    void onSkipChangeRequest(QVariant startBar, QVariant startBeat, QVariant endBar, QVariant endBeat);
    void onSkipEdit(cmn::VellEvent* event);
    void onSkipToolClosing();
};

} // namespace vell::qt
