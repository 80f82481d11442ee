/*
 * Holds change logs in a vector and presents them to Qt views as a flat list with two text roles.
 * Views ask data, which passes the row to the text methods, while other code may call those
 * directly. Changes to the number of rows are announced around the change, as Qt requires.
 */
#include "controllers/versions/ChangelogListModel.h"

#include <QDateTime>

#include <algorithm>
#include <stdexcept>

namespace vell::qt {

int ChangelogListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row of this list, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ChangelogListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == VersionRole)
        return VersionText(index.row());
    if (role == ModifiedRole)
        return ModifiedText(index.row());
    return {};
}

QHash<int, QByteArray> ChangelogListModel::roleNames() const
{
    return {{VersionRole, "version"}, {ModifiedRole, "modified"}};
}

void ChangelogListModel::Add(const CL::ChangeLog& log)
{
    if (std::find(rows_.begin(), rows_.end(), log) != rows_.end())
        return;
    // Read before the push, so it is the new row's index: with 3 rows listed, row 3 is announced.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    rows_.push_back(log);
    endInsertRows();
}

void ChangelogListModel::Clear()
{
    // Takes the front row each time, so every removal is announced as row 0.
    while (!rows_.empty()) {
        beginRemoveRows(QModelIndex(), 0, 0);
        rows_.erase(rows_.begin());
        endRemoveRows();
    }
}

void ChangelogListModel::SortByVersion()
{
    std::stable_sort(rows_.begin(), rows_.end(), [](const CL::ChangeLog& a, const CL::ChangeLog& b) {
        return a.GetVersion() < b.GetVersion();
    });
    // An empty list has no first or last index to report.
    if (!rows_.empty())
        emit dataChanged(index(0), index(rowCount() - 1));
}

QString ChangelogListModel::VersionText(int row) const
{
    // Checked before the cast, which would turn a negative row into a huge index.
    if (row < 0 || row >= rowCount())
        return {};
    return QString::fromStdString(rows_[static_cast<size_t>(row)].GetVersion().GetAsString());
}

QString ChangelogListModel::ModifiedText(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    // Given in local time on a 12-hour clock: 14:30 reads 02:30 PM.
    return QDateTime::fromSecsSinceEpoch(rows_[static_cast<size_t>(row)].GetModificationTime())
        .toString(QStringLiteral("MMM dd yyyy hh:mm AP"));
}

const CL::ChangeLog& ChangelogListModel::Log(int row) const
{
    if (row < 0 || row >= rowCount())
        throw std::out_of_range("No change log in row " + std::to_string(row));
    // A reference into the vector: Add or Clear can invalidate it, and a sort can put another log
    // in its place.
    return rows_[static_cast<size_t>(row)];
}

} // namespace vell::qt
