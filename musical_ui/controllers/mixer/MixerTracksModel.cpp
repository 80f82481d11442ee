/*
 * Presents one section's tracks to QML and turns the view's edits into requests for the player.
 * setData stores the value in the track item, emits the matching request with the track id and
 * then announces the role. Code that writes through TrackAt bypasses all this: it sends no request
 * and has to call AnnounceRow itself. That keeps values coming from the player from being sent
 * back to it.
 */
#include "controllers/mixer/MixerTracksModel.h"

#include "controllers/mixer/StringValueListModel.h"

#include <cmath>

namespace vell::qt {

MixerTracksModel::MixerTracksModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

MixerTracksModel::~MixerTracksModel() = default;

int MixerTracksModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return static_cast<int>(items_.size());
}

bool MixerTracksModel::IsRow_(const QModelIndex& index) const
{
    // Rejects the invalid index, foreign models and other columns before the row is used for
    // access.
    return index.isValid() && index.model() == this && index.row() >= 0 && index.column() == 0 &&
           index.row() < rowCount();
}

MixerTrackItem& MixerTracksModel::TrackAt(int row) const
{
    // A row outside the list throws std::out_of_range; a negative one does too, since the cast
    // makes it a huge number.
    return *items_.at(static_cast<size_t>(row));
}

QVariant MixerTracksModel::data(const QModelIndex& index, int role) const
{
    if (!IsRow_(index))
        return {};
    const MixerTrackItem& item = TrackAt(index.row());
    switch (role) {
    case IsMutedRole:
        return item.isMuted;
    case IsSoloRole:
        return item.isSoloed;
    case VolumeScaledDbRole:
        return item.volumeScaledDb;
    case PanRole:
        return item.pan;
    case EnableMuteRole:
        return item.enableMute;
    case EnableSoloRole:
        return item.enableSolo;
    case InstrumentRole:
        return item.instrument;
    case NameRole:
        return item.name;
    case InstrumentModelRole:
        // A track without choices gives a null object pointer, not an invalid variant.
        return QVariant::fromValue(static_cast<QObject*>(item.instrumentModel));
    default:
        return {};
    }
}

bool MixerTracksModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!IsRow_(index))
        return false;
    MixerTrackItem& item = TrackAt(index.row());
    switch (role) {
    case IsMutedRole:
        item.isMuted = value.toBool();
        // Without roles this makes views reread the whole row; the call after the switch then
        // names the role alone.
        emit dataChanged(index, index);
        emit muteTrackRequested(item.trackId, item.isMuted);
        break;
    case IsSoloRole:
        item.isSoloed = value.toBool();
        emit soloTrackRequested(item.trackId, item.isSoloed);
        break;
    case VolumeScaledDbRole:
        // Position 1.0 gives ln 0, so 0 dB and gain 1. Position 0.5 gives 25 · -0.693 = -17.3 dB,
        // a gain of about 0.136. At 0 the logarithm is minus infinity and the power becomes 0,
        // which is silence.
        item.volumeScaledDb = value.toFloat();
        // The fader stands for 25·ln(x) dB; the player wants the linear gain.
        emit volumeTrackRequested(item.trackId, std::pow(10.0, 25.0 * std::log(item.volumeScaledDb) / 20.0));
        break;
    case PanRole:
        item.pan = value.toFloat();
        emit panTrackRequested(item.trackId, static_cast<double>(item.pan));
        break;
    case EnableMuteRole:
        // The enable flags and the name concern only the view, so they are stored without a
        // request to the player.
        item.enableMute = value.toBool();
        break;
    case EnableSoloRole:
        item.enableSolo = value.toBool();
        break;
    case InstrumentRole:
        item.instrument = value.toInt();
        emit instrumentTrackRequested(item.trackId, item.instrument);
        break;
    case NameRole:
        item.name = value.toString();
        break;
    default:
        return false;
    }
    // Reached by each accepted role, even when the value did not change; unknown roles have
    // returned before.
    emit dataChanged(index, index, {role});
    return true;
}

QHash<int, QByteArray> MixerTracksModel::roleNames() const
{
    return {
        {IsMutedRole, "isMuted"},
        {IsSoloRole, "isSolo"},
        {VolumeScaledDbRole, "volumeScaledDb"},
        {PanRole, "pan"},
        {EnableMuteRole, "enableMute"},
        {EnableSoloRole, "enableSolo"},
        {InstrumentRole, "instrument"},
        {NameRole, "name"},
        {InstrumentModelRole, "instrumentModel"},
    };
}

void MixerTracksModel::AddTrack(std::unique_ptr<MixerTrackItem> item)
{
    const int last = rowCount();
    // Must precede the push_back, so that attached views learn of the row in step with the list.
    beginInsertRows(QModelIndex(), last, last);
    // The model now owns the item and keeps it until the model is destroyed.
    items_.push_back(std::move(item));
    endInsertRows();
}

void MixerTracksModel::AnnounceRow(int row)
{
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

} // namespace vell::qt
