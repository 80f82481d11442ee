/*
 * Holds the output paths in one vector, which serves Qt views through roles and QML through
 * getters that take an index. Row numbers from callers pass HasRow_ before they reach the vector,
 * so a bad row yields an empty result or no change. Additions and removals are bracketed by Qt's
 * begin and end calls, and separate signals carry the affected path to listeners. Unique names
 * come from scanning the numbers that stored names already carry.
 */
#include "controllers/versions/OutputPathsModel.h"

#include <cstdint>
#include <limits>

namespace vell::qt {

namespace {

// Plain comparisons do not depend on the locale and accept the negative char values that UTF-8
// bytes can have, which std::isspace does not.
bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number after name when text is name, one white-space character and digits; 1
// when text is name itself; 0 otherwise. A number too big for 64 bits counts as the
// largest one.
uint64_t PathNumber(const std::string& text, const std::string& name)
{
    if (text.compare(0, name.size(), name) != 0 || text.size() < name.size())
        return 0;
    if (text.size() == name.size())
        return 1;
    // The shortest numbered form is one separator plus one digit: for "Main", "Main 3" passes and
    // "Main " does not.
    if (text.size() < name.size() + 2 || !IsWhiteSpace(text[name.size()]))
        return 0;
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    uint64_t number = 0;
    for (size_t i = name.size() + 1; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return 0;
        const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
        // Testing before multiplying avoids wrap-around: 1844674407370955161 followed by 5 gives
        // exactly the maximum, followed by 6 it is clamped. Once clamped, the number stays there
        // for further digits.
        number = number > (kMax - digit) / 10 ? kMax : number * 10 + digit;
    }
    return number;
}

} // namespace

OutputPathsModel::OutputPathsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

QModelIndex OutputPathsModel::index(int row, int column, const QModelIndex&) const
{
    return createIndex(row, column);
}

int OutputPathsModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(rows_.size());
}

QVariant OutputPathsModel::data(const QModelIndex& index, int role) const
{
    if (!HasRow_(index.row()))
        return {};
    const CL::OutputPath& path = rows_[static_cast<size_t>(index.row())];
    switch (role) {
    case PathNameRole:
        return QString::fromStdString(path.GetName());
    case PathIdRole:
        return QString::fromStdString(path.GetId());
    case PathDeviceNameRole:
        return QString::fromStdString(path.GetDeviceName());
    case PathDeviceIdRole:
        return QString::fromStdString(path.GetDeviceId());
    default:
        return {};
    }
}

bool OutputPathsModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    if (!HasRow_(index.row()))
        return false;
    CL::OutputPath& row = rows_[static_cast<size_t>(index.row())];
    row = value.value<CL::OutputPath>();
    emit AddOutputPathSignal(row);
    return true;
}

QHash<int, QByteArray> OutputPathsModel::roleNames() const
{
    return {{PathNameRole, "path_name"},
            {PathIdRole, "path_id"},
            {PathDeviceNameRole, "path_device_name"},
            {PathDeviceIdRole, "path_device_id"}};
}

QString OutputPathsModel::PathName(size_t index) const
{
    // An index beyond int becomes -1, for which PathAt returns a default path.
    return QString::fromStdString(PathAt(Row_(index)).GetName());
}

QString OutputPathsModel::PathId(size_t index) const
{
    return QString::fromStdString(PathAt(Row_(index)).GetId());
}

QString OutputPathsModel::PathDeviceName(size_t index) const
{
    return QString::fromStdString(PathAt(Row_(index)).GetDeviceName());
}

QString OutputPathsModel::PathDeviceId(size_t index) const
{
    return QString::fromStdString(PathAt(Row_(index)).GetDeviceId());
}

void OutputPathsModel::AddOrReplacePath(const CL::OutputPath& path)
{
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].GetId() == path.GetId()) {
            rows_[i] = path;
            const QModelIndex changed = index(static_cast<int>(i), 0);
            // The empty role list tells views that all roles of the row may have changed.
            emit dataChanged(changed, changed, {});
            return;
        }
    }
    // The old count is the new row's position, and views must hear of it before the vector grows.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    rows_.push_back(path);
    endInsertRows();
    emit AddOutputPathSignal(path);
}

void OutputPathsModel::RemovePathAt(int row)
{
    if (!HasRow_(row))
        return;
    // The signal passes a reference into the vector, so it has to go out before erase destroys
    // that element.
    emit RemoveOutputPathSignal(rows_[static_cast<size_t>(row)]);
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

CL::OutputPath OutputPathsModel::PathAt(int row) const
{
    if (!HasRow_(row))
        return {};
    return rows_[static_cast<size_t>(row)];
}

std::string OutputPathsModel::UniquePathName(const std::string& name) const
{
    uint64_t highest = 0;
    for (const CL::OutputPath& path : rows_)
        highest = std::max(highest, PathNumber(path.GetName(), name));
    // With "Main" and "Main 3" stored, the highest for "Main" is 3 and the result is "Main 4";
    // "Main 0" counts as no match.
    if (highest == 0)
        return name;
    // At the maximum, adding one would wrap to 0.
    const uint64_t next = highest == std::numeric_limits<uint64_t>::max() ? highest : highest + 1;
    return name + " " + std::to_string(next);
}

bool OutputPathsModel::HasRow_(int row) const
{
    return row >= 0 && row < rowCount();
}

int OutputPathsModel::Row_(size_t index)
{
    // A bare cast would turn 4294967296 into 0 and so pick the first row.
    return index > static_cast<size_t>(std::numeric_limits<int>::max()) ? -1 : static_cast<int>(index);
}

} // namespace vell::qt
