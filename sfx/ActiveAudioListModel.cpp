/*
 * Keeps the active sounds as a flat list of Track objects and offers them to views by row and
 * role, and to native code by track id. Reads go through RoleValue; writes go through setData,
 * which skips unchanged values and announces real changes. Calls by id first look up the row with
 * rowOf_, since rows shift when others are removed. Every removal ends in removeRows, which
 * refuses pinned tracks and those whose removal is suspended. Pin changes are also relayed as a
 * signal that carries the track id.
 */
#include "sfx/ActiveAudioListModel.h"

#include <QtDebug>

#include <iterator>

namespace vell::sfx {
namespace {

// Qt's roles whose values views read as a type of their own (a size, a colour, a
// font); the row's text would be misread there.
bool IsTypedQtRole(int role)
{
    switch (role) {
    case Qt::DecorationRole:
    case Qt::FontRole:
    case Qt::TextAlignmentRole:
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::CheckStateRole:
    case Qt::SizeHintRole:
    case Qt::InitialSortOrderRole:
        return true;
    default:
        return false;
    }
}

// The single source of role values: data returns them and setData compares against them to detect
// a change. Typed Qt roles give an invalid QVariant, so views use their own defaults.
QVariant RoleValue(const Track& track, int role)
{
    if (IsTypedQtRole(role))
        return {};
    switch (role) {
    case ActiveAudioListModel::IdRole:
        return QVariant::fromValue(track.id());
    case ActiveAudioListModel::NameRole:
        return track.name();
    case ActiveAudioListModel::PathRole:
        return track.path();
    case ActiveAudioListModel::VolumeRole:
        return track.volume();
    case ActiveAudioListModel::DurationRole:
        return track.duration();
    case ActiveAudioListModel::ProgressRole:
        return track.progress();
    case ActiveAudioListModel::IsPlayingRole:
        return track.isPlaying();
    case ActiveAudioListModel::IsPinnedRole:
        return track.isPinned();
    // Roles not handled above, DisplayRole among them, read as one text for the whole row. Numbers
    // keep at most six significant digits, so 1234.5678 appears as 1234.57, and flags appear as 1
    // or 0.
    default:
        // One arg call, so that a '%' in the name or path is left alone.
        return QStringLiteral(R"({"id": %1, "name": "%2", "path": "%3", "volume": %4, "duration": %5, )"
                              R"("progress": %6, "isPlaying": %7, "isPinned": %8})")
            .arg(QString::number(track.id()), track.name(), track.path(), QString::number(track.volume(), 'g', 6),
                 QString::number(track.duration(), 'g', 6), QString::number(track.progress(), 'g', 6),
                 QString::number(track.isPlaying() ? 1 : 0), QString::number(track.isPinned() ? 1 : 0));
    }
}

} // namespace

ActiveAudioListModel::ActiveAudioListModel(QObject* parent) : QAbstractListModel(parent) {}

int ActiveAudioListModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent gives 0, as Qt expects of a list model.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ActiveAudioListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    return RoleValue(*rowAt_(index.row()), role);
}

Qt::ItemFlags ActiveAudioListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

// One header serves all sections, orientations and roles; setHeaderData replaces it for all of
// them.
QVariant ActiveAudioListModel::headerData(int, Qt::Orientation, int) const
{
    return header_;
}

bool ActiveAudioListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (value == headerData(section, orientation, role))
        return false;
    header_ = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

// Returns false for a row out of range, for a role that cannot be set, and also when the value is
// already the stored one; nothing is emitted then. Except for the pinned flag, a change is
// announced once, after the switch.
bool ActiveAudioListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    Track& track = *rowAt_(index.row());
    if (RoleValue(track, role) == value)
        return false;
    switch (role) {
    case IdRole:
        track.setId(value.toULongLong());
        break;
    case NameRole:
        track.setName(value.toString());
        break;
    case PathRole:
        track.setPath(value.toString());
        break;
    case VolumeRole:
        track.setVolume(value.toDouble());
        break;
    case DurationRole:
        track.setDuration(value.toDouble());
        break;
    case ProgressRole:
        track.setProgress(value.toDouble());
        break;
    case IsPlayingRole:
        track.setIsPlaying(value.toBool());
        break;
    case IsPinnedRole: {
        // Copied before the flag is set, because a listener may erase the row and leave the
        // reference to the track dangling.
        const quint64 id = track.id();
        qDebug() << "Setting pinned to" << value.toBool() << "from" << track.isPinned();
        track.setIsPinned(value.toBool());
        // A listener of the flag may remove the row (an unpinned row whose sound is done
        // goes at once): the track is read again only if it is still there.
        const int row = rowOf_(id);
        // The flag was changed, so this counts as success, but there is no row left to announce.
        if (row < 0)
            return true;
        qDebug() << "Pinned is now" << rowAt_(row)->isPinned();
        // Uses the row just looked up, not the index passed in, which may be out of date if a
        // listener removed an earlier row.
        emit dataChanged(this->index(row), this->index(row), {role});
        return true;
    }
    default:
        return false;
    }
    emit dataChanged(index, index, {role});
    return true;
}

// Looks up the row and hands over to the overload that takes an index. An unknown id is ignored
// without a signal, so callers need not check contains first.
void ActiveAudioListModel::setData(quint64 trackId, const QVariant& value, Roles role)
{
    const int row = rowOf_(trackId);
    if (row < 0)
        return;
    const QModelIndex at = index(row);
    if (data(at, role) != value)
        setData(at, value, role);
}

// Inserts default-constructed tracks, to be filled through setData. A row equal to rowCount()
// appends.
bool ActiveAudioListModel::insertRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || row > rowCount() || count < 1)
        return false;
    // Qt wants the last row inclusive: two rows inserted at 3 are announced as 3 to 4.
    beginInsertRows(QModelIndex(), row, row + count - 1);
    // Inserting into a std::list leaves iterators valid, so the same position, which may be end(),
    // serves each round.
    const auto at = rowAt_(row);
    for (int i = 0; i < count; ++i)
        rows_.emplace(at);
    endInsertRows();
    return true;
}

// All or nothing: one pinned or suspended track in the range keeps every row of it. The check
// comes before beginRemoveRows because an announced removal has to be carried out.
bool ActiveAudioListModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    const auto first = rowAt_(row);
    const auto last = std::next(first, count);
    for (auto track = first; track != last; ++track) {
        if (suspended_.count(track->id()) != 0 || track->isPinned())
            return false;
    }
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    rows_.erase(first, last);
    endRemoveRows();
    return true;
}

// The names by which QML delegates reach the values of a row.
QHash<int, QByteArray> ActiveAudioListModel::roleNames() const
{
    return {
        {IdRole, "id"},
        {NameRole, "name"},
        {PathRole, "path"},
        {VolumeRole, "volume"},
        {DurationRole, "duration"},
        {ProgressRole, "progress"},
        {IsPlayingRole, "isPlaying"},
        {IsPinnedRole, "isPinned"},
    };
}

// For an id already in the list only the playing flag is applied; the other arguments are ignored.
// Otherwise a row is appended and filled role by role, each differing value sending its own
// dataChanged.
bool ActiveAudioListModel::addOrPlayTrack(quint64 trackId, const QString& trackName, const QString& trackPath,
                                          double trackVolume, double trackDuration, double trackProgress,
                                          bool playing, bool pinned)
{
    const int existing = rowOf_(trackId);
    if (existing >= 0) {
        setData(index(existing), playing, IsPlayingRole);
        return true;
    }
    const int row = rowCount();
    const bool inserted = insertRows(row, 1);
    const QModelIndex at = index(row);
    // The id goes first, because the pinned step at the end finds its row again by id.
    setData(at, QVariant::fromValue(trackId), IdRole);
    setData(at, trackName, NameRole);
    setData(at, trackPath, PathRole);
    setData(at, trackVolume, VolumeRole);
    setData(at, trackDuration, DurationRole);
    setData(at, trackProgress, ProgressRole);
    setData(at, playing, IsPlayingRole);
    setData(at, pinned, IsPinnedRole);
    // Connected after the initial flag is set, so adding a pinned track does not emit
    // isPinnedChanged from the model. The address stays good because std::list does not move its
    // elements, and Qt drops the connection when the track is destroyed.
    connect(&*rowAt_(row), &Track::isPinnedChanged, this, &ActiveAudioListModel::relayPin_);
    return inserted;
}

// The track's signal carries only the flag, so the id is taken from the sender. Called directly,
// without a sender, it emits nothing.
void ActiveAudioListModel::relayPin_(bool pinned)
{
    if (const auto* track = qobject_cast<const Track*>(sender()))
        emit isPinnedChanged(track->id(), pinned);
}

bool ActiveAudioListModel::contains(quint64 trackId) const
{
    return rowOf_(trackId) >= 0;
}

bool ActiveAudioListModel::isPlaying(quint64 trackId) const
{
    const int row = rowOf_(trackId);
    return row >= 0 && rowAt_(row)->isPlaying();
}

// An unknown id gives 0.0, the same as a track at its start; contains tells the two apart.
double ActiveAudioListModel::progress(quint64 trackId) const
{
    const int row = rowOf_(trackId);
    return row >= 0 ? rowAt_(row)->progress() : 0.0;
}

// An invalid index has row -1, which removeRows refuses.
bool ActiveAudioListModel::removeTrack(const QModelIndex& index)
{
    return removeRows(index.row(), 1, QModelIndex());
}

bool ActiveAudioListModel::removeTrack(quint64 trackId)
{
    const int row = rowOf_(trackId);
    return row >= 0 && removeTrack(index(row));
}

// Blocks removal by id, whether or not the track is in the list. Ids form a set, not a count: a
// second call for the same id returns false, and a single resumeRemoval lifts the block.
bool ActiveAudioListModel::suspendRemoval(quint64 trackId) const
{
    return suspended_.insert(trackId).second;
}

// Only lifts the block. A removal refused in the meantime is not made up for, so the caller has to
// ask again. Returns false if the id was not suspended.
bool ActiveAudioListModel::resumeRemoval(quint64 trackId) const
{
    return suspended_.erase(trackId) != 0;
}

// Walks the list from its start without a range check, so callers must pass 0 to rowCount(). The
// upper bound gives end(), which insertRows uses to append.
std::list<Track>::iterator ActiveAudioListModel::rowAt_(int row)
{
    return std::next(rows_.begin(), row);
}

std::list<Track>::const_iterator ActiveAudioListModel::rowAt_(int row) const
{
    return std::next(rows_.begin(), row);
}

// A linear search that gives the first match, or -1. The result holds only until rows are inserted
// or removed, so it should be looked up afresh after any call that may run listeners.
int ActiveAudioListModel::rowOf_(quint64 trackId) const
{
    int row = 0;
    for (const Track& track : rows_) {
        if (track.id() == trackId)
            return row;
        ++row;
    }
    return -1;
}

} // namespace vell::sfx
