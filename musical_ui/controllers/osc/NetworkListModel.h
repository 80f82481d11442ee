#pragma once

#include "controllers/lists/DualRoledListModel.h"
#include "controllers/osc/NetworkItem.h"

#include "vell_core/NetworkPath.h"

#include <memory>
#include <vector>

namespace vell {

// The show's OSC network destinations as rows of NetworkItems, with the item's own
// fields as further roles. GUI thread only.
class NetworkListModel : public DualRoledListModel {
    Q_OBJECT

public:
    enum NetworkRole { NameRole = SecondRole + 1, IpAddressRole, NetworkIdRole, ModeRole, PortRole };

    // One row per destination, in order; a TCP destination keeps its mode, so that
    // writing the list back does not turn it into UDP.
    explicit NetworkListModel(const std::vector<CL::NetworkPath>& networks);

    void AddNetwork(std::shared_ptr<NetworkItem> item);
    // Tells the views that every role of the row changed; nothing for a row outside.
    void RefreshRow(int row);
    // "NETWORK<n>" for the smallest n from the row count on that no row uses.
    QString NewNetworkId() const;

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

private:
    NetworkItem* NetworkAt(int row) const;
};

} // namespace vell
