/*
 * Builds the editable list of OSC destinations and adds their fields as roles on top of the two
 * texts of the base list. data and setData handle the roles from NameRole to PortRole and leave
 * the others to the base class. Items are held by the base list; NetworkAt fetches them from there
 * as NetworkItem.
 */
#include "controllers/osc/NetworkListModel.h"

namespace vell {

NetworkListModel::NetworkListModel(const std::vector<CL::NetworkPath>& networks)
{
    for (const auto& path : networks) {
        auto item = std::make_shared<NetworkItem>();
        item->name = QString::fromStdString(path.Name());
        item->ipAddress = QString::fromStdString(path.IpAddress());
        item->port = path.Port();
        item->networkId = QString::fromStdString(path.NetworkId());
        // Only kTcp becomes "tcp"; any other transport is shown as "udp".
        item->mode = path.Transport() == CL::NetworkPath::kTcp ? QStringLiteral("tcp") : QStringLiteral("udp");
        AddItem(std::move(item));
    }
}

void NetworkListModel::AddNetwork(std::shared_ptr<NetworkItem> item)
{
    AddItem(std::move(item));
}

void NetworkListModel::RefreshRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    // The first and second texts are derived from the fields, so the whole row is announced, not
    // single roles.
    const QModelIndex changed = index(row, 0);
    emit dataChanged(changed, changed);
}

// With two rows named NETWORK0 and NETWORK2, the search starts at 2, finds it taken and returns
// "NETWORK3".
QString NetworkListModel::NewNetworkId() const
{
    const auto inUse = [this](const QString& id) {
        for (int row = 0; row < rowCount(); ++row) {
            const NetworkItem* item = NetworkAt(row);
            if (item && item->networkId == id) {
                return true;
            }
        }
        return false;
    };
    // Has no upper bound but ends: the rows can use up only as many candidates as there are rows.
    for (qint64 n = rowCount();; ++n) {
        const QString candidate = QStringLiteral("NETWORK%1").arg(n);
        if (!inUse(candidate)) {
            return candidate;
        }
    }
}

QVariant NetworkListModel::data(const QModelIndex& index, int role) const
{
    // Relies on the five roles being consecutive in the enum; a new role belongs between these two
    // or the limits must change.
    if (role < NameRole || role > PortRole) {
        return DualRoledListModel::data(index, role);
    }
    const NetworkItem* item = NetworkAt(index.row());
    if (!item) {
        return {};
    }
    switch (role) {
    case NameRole:
        return item->name;
    case IpAddressRole:
        return item->ipAddress;
    case NetworkIdRole:
        return item->networkId;
    case ModeRole:
        return item->mode;
    // After the range check above, PortRole is the only one left for the default.
    default:
        return item->port;
    }
}

bool NetworkListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Same split as in data, so a role is read and written by the same class.
    if (role < NameRole || role > PortRole) {
        return DualRoledListModel::setData(index, value, role);
    }
    NetworkItem* item = NetworkAt(index.row());
    if (!item) {
        return false;
    }
    switch (role) {
    case NameRole:
        item->name = value.toString();
        break;
    case IpAddressRole:
        item->ipAddress = value.toString();
        break;
    case NetworkIdRole:
        item->networkId = value.toString();
        break;
    case ModeRole:
        item->mode = value.toString();
        break;
    default:
        item->port = value.toInt();
        break;
    }
    emit dataChanged(index, index, {role});
    return true;
}

QHash<int, QByteArray> NetworkListModel::roleNames() const
{
    // Starts from the base names so that QML keeps access to the base list's roles.
    auto names = DualRoledListModel::roleNames();
    names.insert(NameRole, "name");
    names.insert(IpAddressRole, "ipAddress");
    names.insert(NetworkIdRole, "networkId");
    names.insert(ModeRole, "mode");
    names.insert(PortRole, "port");
    return names;
}

// Null when the row holds no item or one of another type, so callers check it. The raw pointer
// does not keep the item alive.
NetworkItem* NetworkListModel::NetworkAt(int row) const
{
    return dynamic_cast<NetworkItem*>(ItemAt(row).get());
}

} // namespace vell
