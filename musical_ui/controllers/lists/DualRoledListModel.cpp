/*
 * Serves shared items to views by row and role. Reads and writes find their item through ItemAt,
 * so a row outside the list ends in one null check. Inserting and removing are bracketed by the
 * begin and end calls Qt requires, and setData announces its change itself. An item changed
 * directly through its shared pointer sends no dataChanged.
 */
#include "controllers/lists/DualRoledListModel.h"

DualRoledListModel::DualRoledListModel(QObject* parent) : QAbstractListModel(parent) {}

void DualRoledListModel::AddItem(std::shared_ptr<DualRoleItem> item)
{
    // The new row's number is the count before the append: with three items, row 3 is announced as
    // both first and last.
    const int row = static_cast<int>(items_.size());
    beginInsertRows(QModelIndex(), row, row);
    items_.append(std::move(item));
    endInsertRows();
}

std::shared_ptr<DualRoleItem> DualRoledListModel::ItemAt(int row) const
{
    if (row < 0 || row >= items_.size()) {
        return nullptr;
    }
    return items_.at(row);
}

int DualRoledListModel::rowCount(const QModelIndex& parent) const
{
    // A list has no children: the tester asks for the count below a row.
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant DualRoledListModel::data(const QModelIndex& index, int role) const
{
    const auto item = ItemAt(index.row());
    if (!item) {
        return {};
    }
    switch (role) {
    case ValueRole:
        return item->value();
    case Qt::DisplayRole:
    case FirstRole:
        return item->first();
    case SecondRole:
        return item->second();
    default:
        return {};
    }
}

bool DualRoledListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const auto item = ItemAt(index.row());
    if (!item) {
        return false;
    }
    switch (role) {
    case ValueRole:
        item->SetValue(value.toInt());
        break;
    case FirstRole:
        item->SetFirst(value.toString());
        break;
    case SecondRole:
        item->SetSecond(value.toString());
        break;
    default:
        return false;
    }
    // Rejected rows and roles have returned by now, so only a write that reached the item is
    // announced.
    emit dataChanged(index, index, {role});
    return true;
}

QHash<int, QByteArray> DualRoledListModel::roleNames() const
{
    return {{ValueRole, "value"}, {FirstRole, "first"}, {SecondRole, "second"}};
}

bool DualRoledListModel::removeRows(int row, int count, const QModelIndex&)
{
    // Subtracting the count avoids forming row + count. With five items and row 3, a count of 2
    // passes (3 > 3 is false) and a count of 3 fails (3 > 2).
    if (row < 0 || count <= 0 || row > items_.size() - count) {
        return false;
    }
    // Qt takes the last row inclusively: row 3 with count 2 announces rows 3 to 4.
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    items_.remove(row, count);
    endRemoveRows();
    return true;
}

bool DualRoledListModel::removeRows(int row, int count)
{
    return removeRows(row, count, QModelIndex());
}

QVariant DualRoledListModel::dataStr(int index, const QString& role) const
{
    const QByteArray name = role.toUtf8();
    const auto names = roleNames();
    // The fallback 0 is Qt::DisplayRole, which data answers with the first text. roleNames is
    // virtual, so names added by a derived model are found too.
    const int number = names.key(name, 0);
    return data(this->index(index, 0), number);
}
