#pragma once

#include "controllers/lists/MarkerInfoItem.h"

#include <QAbstractListModel>

#include <cstdint>
#include <vector>

namespace vell::qt {

// The rows of the marker list in tick order, with their name and location. Markers on
// one tick keep the order they were given in, which the edit model's marker list
// shares. GUI thread only.
class MarkerListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { NameRole = Qt::UserRole + 1, LocationRole };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Invalid for a row outside the list or another role.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces the rows, sorted stably by tick.
    void Reset(const std::vector<MarkerInfoItem>& items);
    // A default item for a row outside the list.
    MarkerInfoItem ItemAt(int row) const;
    // The first row with the item's name and tick; -1 when none.
    int IndexOf(const MarkerInfoItem& item) const;
    // The last row at or before the tick; -1 when every marker lies after it.
    int PassedIndexAt(uint32_t tick) const;

private:
    std::vector<MarkerInfoItem> rows_;
    std::vector<uint32_t> ticks_;
};

} // namespace vell::qt
