/*
 * Keeps the marker rows sorted by tick, with a parallel list of their ticks for fast searching.
 * Reset fills both together, and the same position in each belongs to the same marker. Views read
 * names and locations by role, while the controller looks up rows by marker or by playhead tick.
 */
#include "controllers/lists/MarkerListModel.h"

#include <algorithm>

namespace vell::qt {

int MarkerListModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(rows_.size());
}

QVariant MarkerListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || static_cast<size_t>(index.row()) >= rows_.size())
        return {};
    const MarkerInfoItem& row = rows_[static_cast<size_t>(index.row())];
    switch (role) {
    case NameRole:
        return QString::fromStdString(row.name);
    case LocationRole:
        return QString::fromStdString(row.location);
    default:
        return {};
    }
}

QHash<int, QByteArray> MarkerListModel::roleNames() const
{
    return {{NameRole, "name"}, {LocationRole, "location"}};
}

void MarkerListModel::Reset(const std::vector<MarkerInfoItem>& items)
{
    beginResetModel();
    rows_ = items;
    // Stable sorting keeps the given order on equal ticks: A at 480, B at 0 and C at 480 become B,
    // A, C.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const MarkerInfoItem& a, const MarkerInfoItem& b) { return a.tick < b.tick; });
    // Rebuilt after the sort, because PassedIndexAt needs ascending ticks whose positions match
    // the rows.
    ticks_.clear();
    for (const MarkerInfoItem& row : rows_)
        ticks_.push_back(row.tick);
    endResetModel();
}

MarkerInfoItem MarkerListModel::ItemAt(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= rows_.size())
        return {};
    return rows_[static_cast<size_t>(row)];
}

int MarkerListModel::IndexOf(const MarkerInfoItem& item) const
{
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&item](const MarkerInfoItem& row) {
        // The location is left out, since an item made from the marker alone has none.
        return row.name == item.name && row.tick == item.tick;
    });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

int MarkerListModel::PassedIndexAt(uint32_t tick) const
{
    // This finds the first tick greater than the given one, and the row before it is the answer.
    // With ticks 100, 480, 480 and 960, tick 480 finds position 3 and gives row 2, the later of
    // the equal pair; tick 50 finds position 0 and gives -1, as does an empty list.
    const auto after = std::upper_bound(ticks_.begin(), ticks_.end(), tick);
    return static_cast<int>(after - ticks_.begin()) - 1;
}

} // namespace vell::qt
