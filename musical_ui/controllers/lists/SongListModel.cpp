/*
 * Holds the song rows in a vector and serves them to QML by role name. Lookups turn a song number
 * into a row, with the row count standing for "not found", so the result goes through HasRow
 * before it is used as an index. CycleAttacca and SetAttaccaStates change the states after
 * construction, and both emit dataChanged so that the view reads the row again.
 */
#include "controllers/lists/SongListModel.h"

#include <algorithm>
#include <iostream>

namespace vell::qt {

namespace {

// The modulus in CycleAttacca; a fourth state needs a case in StatusText too, or its status is an
// invalid QVariant.
constexpr uint8_t kStateCount = 3;

QVariant StatusText(uint8_t state)
{
    switch (state) {
    case 0:
        return QStringLiteral("plays");
    case 1:
        return QStringLiteral("continue");
    case 2:
        return QStringLiteral("x");
    default:
        return {};
    }
}

} // namespace

SongListModel::SongListModel(const std::vector<SongListItem>& rows) : rows_(rows) {}

SongListModel::~SongListModel() = default;

int SongListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SongListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !HasRow(index.row()))
        return {};
    const SongListItem& row = rows_[static_cast<size_t>(index.row())];
    switch (role) {
    case SongNumberRole:
        return QString::fromStdString(row.songNumber);
    case StatusRole:
        return StatusText(row.attaccaState);
    case SongNameRole:
        return QString::fromStdString(row.songName);
    default:
        return {};
    }
}

QHash<int, QByteArray> SongListModel::roleNames() const
{
    // QML delegates read the fields by these names, so a rename here must be made there as well.
    return {{SongNumberRole, "song_number"}, {StatusRole, "status"}, {SongNameRole, "song_name"}};
}

uint8_t SongListModel::CycleAttacca(const std::string& songNumber)
{
    const int row = IndexOfSong(songNumber);
    if (!HasRow(row)) {
        std::cerr << "Invalid index for attacca state change.";
        return 0;
    }
    SongListItem& item = rows_[static_cast<size_t>(row)];
    // From 2 the sum is 3, and 3 % 3 starts again at 0.
    item.attaccaState = static_cast<uint8_t>((item.attaccaState + 1) % kStateCount);
    // The empty role list tells Qt that every role may have changed.
    emit dataChanged(index(row), index(row), {});
    std::cout << "New state = " << StatusText(item.attaccaState).toString().toStdString() << std::endl;
    return item.attaccaState;
}

// The player's list does not change while a show is open; a shorter list of states
// leaves the remaining rows as they are.
void SongListModel::SetAttaccaStates(const std::vector<uint8_t>& states)
{
    const size_t count = std::min(rows_.size(), states.size());
    for (size_t row = 0; row < count; ++row) {
        if (rows_[row].attaccaState == states[row])
            continue;
        rows_[row].attaccaState = states[row];
        const QModelIndex changed = index(static_cast<int>(row));
        emit dataChanged(changed, changed, {});
    }
}

int SongListModel::IndexOfSong(const std::string& songNumber) const
{
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [&songNumber](const SongListItem& row) { return row.songNumber == songNumber; });
    // No match gives end(), so the difference is rows_.size(): 3 for a list of three, one past the
    // last row.
    return static_cast<int>(found - rows_.begin());
}

std::string SongListModel::SongNumberAt(int row) const
{
    return HasRow(row) ? rows_[static_cast<size_t>(row)].songNumber : std::string();
}

bool SongListModel::HasRow(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < rows_.size();
}

} // namespace vell::qt
