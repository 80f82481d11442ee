#pragma once

#include "controllers/tools/EditToolController.h"

#include <QString>
#include <QVariant>

namespace vell::qt {

// The tool window of vamps: a range played over count times or, with count 0, until the
// operator leaves it.
class VampToolController : public EditToolController {
    Q_OBJECT

public:
    VampToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player, EditController* editController,
                       QObject* parent = nullptr);

    void ConnectQml() override;

signals:
    void vampToolClosing();

public slots:
    // A new event over the range; empty records choose the first bar.
    void onVampButtonClicked(TL::BarsBeats start = TL::BarsBeats(), TL::BarsBeats end = TL::BarsBeats());
    void onVampCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);
    void onVampChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);
    void onVampEdit(cmn::VellEvent* event);
    void onVampToolClosing();
};

} // namespace vell::qt
