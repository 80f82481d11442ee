#pragma once

#include "controllers/tools/EditToolController.h"

#include <QString>
#include <QVariant>

namespace vell::qt {

// The tool window of transpositions: a range played count half steps higher or lower.
class TransposeToolController : public EditToolController {
    Q_OBJECT

public:
    TransposeToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                            EditController* editController, QObject* parent = nullptr);

    void ConnectQml() override;

signals:
    void transposeToolClosing();

public slots:
    // A new event over the range; empty records choose the first bar.
    void onTransposeButtonClicked(TL::BarsBeats start = TL::BarsBeats(), TL::BarsBeats end = TL::BarsBeats());
    void onTransposeCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);
    void onTransposeChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);
    void onTransposeEdit(cmn::VellEvent* event);
    void onTransposeToolClosing();
};

} // namespace vell::qt
