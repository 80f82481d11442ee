#pragma once

#include "controllers/osc/NetworkListModel.h"
#include "qt_base/QmlController.h"

#include "vell_core/NetworkPath.h"
#include "vell_osc/OscSettings.h"

#include <QString>

#include <memory>

class Interface;

namespace vell::qt {

// The OSC window: the user's listen settings and the show's network destinations, both
// handed over in one signal when the window is confirmed, and the export of the patch
// file for an outside show-control program. GUI thread only.
class OscManagerController : public QmlController {
    Q_OBJECT

public:
    OscManagerController(QQmlApplicationEngine* engine, osc::OscSettings settings, std::shared_ptr<Interface> player,
                         QObject* parent);

    NetworkListModel& Model() const { return *networks_; }

signals:
    void oscSettingsUpdated(vell::osc::OscSettings settings, CL::NetworkPathVectorT& newNetworks);

private slots:
    // A listen port that is not a whole number from 1 to 65535 is refused with error();
    // the window stays open then.
    void onOkayClicked_();
    // Writes the patch file into the folder (a file URL text); every failure is one line
    // on standard error.
    void exportQLab_(QString folder);
    void onCreateNetwork_(QString ip, int port, QString mode, QString name);
    void onEditNetwork_(int index, QString ip, int port, QString mode, QString name, QString networkId);

private:
    std::shared_ptr<Interface> player_;
    std::unique_ptr<NetworkListModel> networks_;
};

} // namespace vell::qt
