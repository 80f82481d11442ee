/*
 * Holds a copy of the event rows and turns them into texts when a view reads them. Ticks become
 * bar texts through the edit model and codes become tool names through the core library's table,
 * while the count text is stored ready-made. Reset is the only way the rows change; ItemAt and
 * IndexOf translate between a row number and its item.
 */
#include "controllers/lists/EventListModel.h"

#include "controllers/editing/EditModel.h"
#include "controllers/lists/ListLocation.h"

#include "vell_core/EditNameByVellEventCode.h"

#include <algorithm>

namespace vell::qt {

namespace {

// The skip tool still carries its old name in the core library.
QString TypeText(uint8_t code)
{
    const auto& names = codes::editNameByVellEventCode;
    // A find rather than an indexing lookup lets an unknown code yield an empty text.
    const auto found = names.find(code);
    if (found == names.end())
        return {};
    return found->second == "Fermata" ? QStringLiteral("Skip") : QString::fromStdString(found->second);
}

} // namespace

EventListModel::EventListModel(EditModel* editModel) : editModel_(editModel) {}

int EventListModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(rows_.size());
}

QVariant EventListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || static_cast<size_t>(index.row()) >= rows_.size())
        return {};
    const EventInfoItem& row = rows_[static_cast<size_t>(index.row())];
    switch (role) {
    case InRole:
        return BarText_(row.startTick);
    case OutRole:
        // An event without an end shows a dash, whatever its endTick holds.
        return row.hasEnd ? BarText_(row.endTick) : QStringLiteral("-");
    case TypeRole:
        return TypeText(row.code);
    case CountRole:
        return row.text;
    default:
        return {};
    }
}

QHash<int, QByteArray> EventListModel::roleNames() const
{
    return {{InRole, "in"}, {OutRole, "out"}, {TypeRole, "type"}, {CountRole, "count"}};
}

void EventListModel::Reset(const std::vector<EventInfoItem>& items)
{
    // The swap sits between the reset calls because views must drop their indexes and read the
    // rows afresh.
    beginResetModel();
    rows_ = items;
    endResetModel();
}

EventInfoItem EventListModel::ItemAt(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= rows_.size())
        return {};
    return rows_[static_cast<size_t>(row)];
}

int EventListModel::IndexOf(const EventInfoItem& item) const
{
    // All fields must match, so an event whose ticks or value changed since the last Reset is not
    // found; among equal rows the first wins.
    const auto found = std::find(rows_.begin(), rows_.end(), item);
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

QString EventListModel::BarText_(uint32_t tick) const
{
    // The show manager is dereferenced below, so both pointers are checked first.
    if (!editModel_ || !editModel_->showManager)
        return {};
    return QString::fromStdString(ListLocation(*editModel_->showManager, tick, editModel_->BarStringAt(tick)));
}

} // namespace vell::qt
