/*
 * Serves pairs of text and number to combo boxes. AddItem appends a row and notifies the views,
 * data picks one half of the pair by role, and roleNames gives QML the names for those halves.
 */
#include "controllers/mixer/StringValueListModel.h"

StringValueListModel::StringValueListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void StringValueListModel::AddItem(const QPair<QString, int>& row)
{
    const int last = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), last, last);
    rows_.append(row);
    endInsertRows();
}

int StringValueListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return static_cast<int>(rows_.size());
}

QVariant StringValueListModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    // An invalid index has row -1, so this test covers it as well.
    if (row < 0 || row >= rows_.size())
        return {};
    switch (role) {
    case ValueRole:
        return rows_[row].second;
    // Both roles return the text, so widgets asking for the standard role work like QML.
    case DisplayNameRole:
    case Qt::DisplayRole:
        return rows_[row].first;
    default:
        return {};
    }
}

QHash<int, QByteArray> StringValueListModel::roleNames() const
{
    // Replaces Qt's default names, so QML sees just these two.
    return {{ValueRole, "value"}, {DisplayNameRole, "displayname"}};
}
