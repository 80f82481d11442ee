/*
 * Presents the mixer's sections to QML as a flat list and takes the view's edits back. Reads and
 * writes first pass IsRow_, then go to the section item of that row. A written group flag is
 * stored, sent out as a request and then announced to the views. Tracks are reached through each
 * section's own model, which is handed out as a role.
 */
#include "controllers/mixer/MixerModel.h"

#include "controllers/mixer/MixerTracksModel.h"

namespace vell::qt {

MixerModel::MixerModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int MixerModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent asks for the children of a row, and a flat list has none.
    if (parent.isValid())
        return 0;
    return static_cast<int>(sections_.size());
}

bool MixerModel::IsRow_(const QModelIndex& index) const
{
    // The model check keeps out an index of another model, whose row number would otherwise pick
    // an unrelated section.
    return index.isValid() && index.model() == this && index.row() >= 0 && index.column() == 0 &&
           index.row() < rowCount();
}

QVariant MixerModel::data(const QModelIndex& index, int role) const
{
    if (!IsRow_(index))
        return {};
    const MixerSectionItem& section = *sections_[index.row()];
    switch (role) {
    case NameRole:
        return section.GetName();
    case IsMutedRole:
        return section.GetIsMuted();
    case IsSoloRole:
        return section.GetIsSolo();
    case TracksModelRole:
        // Passed as QObject*, a type QML can use as a model; the cast needs the full
        // MixerTracksModel type, hence the include.
        return QVariant::fromValue(static_cast<QObject*>(section.GetTracksModel()));
    case TooltipRole:
        return section.GetTooltip();
    default:
        return {};
    }
}

bool MixerModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!IsRow_(index))
        return false;
    MixerSectionItem& section = *sections_[index.row()];
    switch (role) {
    case NameRole:
        section.SetName(value.toString());
        break;
    case IsMutedRole:
        section.SetIsMuted(value.toBool());
        // The flag is stored before the signal, so a directly connected slot already reads the new
        // value. The section's tracks are not touched here.
        emit muteSectionRequested(index.row(), section.GetIsMuted());
        break;
    case IsSoloRole:
        section.SetIsSolo(value.toBool());
        emit soloSectionRequested(index.row(), section.GetIsSolo());
        break;
    default:
        return false;
    }
    emit dataChanged(index, index, {role});
    return true;
}

QHash<int, QByteArray> MixerModel::roleNames() const
{
    return {
        {NameRole, "name"},
        {IsMutedRole, "isMuted"},
        {IsSoloRole, "isSolo"},
        {TracksModelRole, "tracksModel"},
        {TooltipRole, "tooltip"},
    };
}

void MixerModel::AddSection(MixerSectionItem* section)
{
    const int last = rowCount();
    // Takes the first and last new row, both inclusive, and must come before the list changes.
    beginInsertRows(QModelIndex(), last, last);
    sections_.append(section);
    endInsertRows();
}

MixerSectionItem* MixerModel::SectionAt(int row) const
{
    // The row must exist; QList::at does not return a fallback.
    return sections_.at(row);
}

int MixerModel::FindSectionOfTrack(int trackId) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (sections_[row]->ContainsTrack(trackId))
            return row;
    }
    return -1;
}

void MixerModel::AnnounceRow(int row)
{
    const QModelIndex changed = index(row);
    // Without a role list, dataChanged tells views to reread every role.
    emit dataChanged(changed, changed);
}

} // namespace vell::qt
