/*
 * Moves the listen settings and the network destinations between the QML window and the rest of
 * the program. The constructor fills the window's properties and connects its signals to the
 * private slots. Creating or editing a network changes only the list model; nothing leaves the
 * controller until the okay slot reads the port, the switch and each row back and emits them in
 * one signal. The export stands apart from this: it writes what the player holds, not the window's
 * unconfirmed edits.
 */
#include "controllers/osc/OscManagerController.h"

#include "qt_base/ConnectBySignature.h"
#include "controllers/osc/OscManagerQml.h"
#include "controllers/report/QLabFileWriter.h"

#include "player_core/Interface.h"
#include "vell_core/WriteFileAtomically.h"

#include <QUrl>
#include <QVariant>

#include <exception>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace vell::qt {

namespace window = osc_manager;

namespace {

constexpr long kMaxPort = 65535;

// Decimal digits only, of a value from 1 to 65535; 0 otherwise.
long ListenPort(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // Checked by hand because toLong alone would also take a sign or surrounding white space, such
    // as "+80" or " 80 ".
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    // A digit string too long for a long clears ok, and 65536 parses but exceeds the limit; both
    // give 0. The text "0" gives 0 by itself, so the caller needs just one test.
    const long port = text.toLong(&ok, 10);
    return ok && port <= kMaxPort ? port : 0;
}

} // namespace

// player_ is declared before networks_, so it is already set when the list is built from it. A
// null player gives an empty list.
OscManagerController::OscManagerController(QQmlApplicationEngine* engine, osc::OscSettings settings,
                                           std::shared_ptr<Interface> player, QObject* parent)
    : QmlController(engine, QUrl(QString::fromLatin1(window::kUrl)), parent, true, {}), player_(std::move(player)),
      networks_(std::make_unique<NetworkListModel>(player_ ? player_->GetNetworks()
                                                           : std::vector<CL::NetworkPath>()))
{
    qRegisterMetaType<DualRoledListModel*>("DualRoledListModel*");
    if (qmlObject_) {
        qmlObject_->setProperty(window::kOscListenPortString, QString::number(settings.oscListenPort));
        // Written as text; the okay slot reads it back with toBool, which takes "0" as false and
        // "1" as true.
        qmlObject_->setProperty(window::kOscEnabled, settings.oscEnabled ? QStringLiteral("1") : QStringLiteral("0"));
        qmlObject_->setProperty(window::kNetworkModel,
                                QVariant::fromValue(static_cast<DualRoledListModel*>(networks_.get())));
    }
    // Both ends are named by signature text, so a slot whose name or parameters change needs its
    // string here changed too.
    ConnectBySignature(qmlObject_, window::kClosing, this, "Closing_(QQuickCloseEvent*)");
    ConnectBySignature(qmlObject_, window::kOkay, this, "onOkayClicked_()");
    ConnectBySignature(qmlObject_, window::kExportQLab, this, "exportQLab_(QString)");
    ConnectBySignature(qmlObject_, window::kCreateNetwork, this, "onCreateNetwork_(QString,int,QString,QString)");
    ConnectBySignature(qmlObject_, window::kEditNetwork, this,
                       "onEditNetwork_(int,QString,int,QString,QString,QString)");
}

void OscManagerController::onOkayClicked_()
{
    if (!qmlObject_)
        return;
    const long port = ListenPort(qmlObject_->property(window::kOscListenPortString).toString());
    if (port == 0) {
        emit error(window::kInvalidPortMessage, window::kInvalidPortTitle);
        return;
    }
    // Built only after the port has passed, so a refused port emits no settings and no networks.
    const osc::OscSettings settings(qmlObject_->property(window::kOscEnabled).toBool(), static_cast<int>(port));

    CL::NetworkPathVectorT networks;
    for (int row = 0; row < networks_->rowCount(); ++row) {
        CL::NetworkPath path;
        path.SetName(networks_->dataStr(row, QStringLiteral("name")).toString().toStdString());
        path.SetNetworkId(networks_->dataStr(row, QStringLiteral("networkId")).toString().toStdString());
        path.SetPort(networks_->dataStr(row, QStringLiteral("port")).toInt());
        path.SetIpAddress(networks_->dataStr(row, QStringLiteral("ipAddress")).toString().toStdString());
        // Only the exact text "tcp" selects TCP; any other mode, "TCP" included, becomes UDP.
        const bool tcp = networks_->dataStr(row, QStringLiteral("mode")).toString() == QStringLiteral("tcp");
        path.SetTransport(tcp ? CL::NetworkPath::kTcp : CL::NetworkPath::kUdp);
        networks.push_back(std::move(path));
    }
    // The signal carries a reference to this local vector, so a receiver must copy what it wants
    // to keep before the emit returns.
    emit oscSettingsUpdated(settings, networks);
    qmlObject_->setProperty(window::kVisible, false);
}

void OscManagerController::exportQLab_(QString folder)
{
    try {
        const QLabFileWriter writer(player_);
        const QString path = folder + QStringLiteral("/") + QString::fromStdString(QLabFileWriter::FileName());
        const QString localPath = QUrl(path, QUrl::TolerantMode).toLocalFile();
        if (localPath.isEmpty())
            throw std::runtime_error("The export folder is not a local folder: " + folder.toStdString());
        // The whole content is built in memory first, so a writer that throws does so before the
        // target file is touched.
        std::ostringstream bytes;
        writer.Write(bytes);
        WriteFileAtomically(localPath.toStdString(), bytes.str());
    } catch (const std::exception& e) {
        std::cerr << "Error exporting qlab: " << e.what() << std::endl;
    }
}

void OscManagerController::onCreateNetwork_(QString ip, int port, QString mode, QString name)
{
    auto item = std::make_shared<NetworkItem>();
    item->ipAddress = std::move(ip);
    item->port = port;
    item->mode = std::move(mode);
    item->name = std::move(name);
    // The id comes from the model, not from the window, which passes none for a new network.
    item->networkId = networks_->NewNetworkId();
    networks_->AddNetwork(std::move(item));
}

void OscManagerController::onEditNetwork_(int index, QString ip, int port, QString mode, QString name,
                                          QString networkId)
{
    const std::shared_ptr<DualRoleItem> row = networks_->ItemAt(index);
    // A null row, or one of another item type, gives null here and the edit is ignored.
    auto* item = dynamic_cast<NetworkItem*>(row.get());
    if (!item)
        return;
    item->ipAddress = std::move(ip);
    item->port = port;
    item->mode = std::move(mode);
    item->name = std::move(name);
    // The id is overwritten as well, so the window has to pass the row's existing id back to keep
    // it.
    item->networkId = std::move(networkId);
    networks_->RefreshRow(index);
}

} // namespace vell::qt
