#pragma once

#include "controllers/mixer/MixerSectionItem.h"

#include <QAbstractListModel>
#include <QList>

namespace vell::qt {

// The sections of the mixer in row order. The model owns them as QObject children, and
// through them their tracks models and rows. A group flag the view writes is stored and
// turned into a request signal with the section's row. GUI thread only.
class MixerModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { NameRole = Qt::UserRole + 1, IsMutedRole, IsSoloRole, TracksModelRole, TooltipRole };

    explicit MixerModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // False for a row outside the list, "tracksModel", "tooltip" and unknown roles.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    // The caller has made this model the section's parent.
    void AddSection(MixerSectionItem* section);
    MixerSectionItem* SectionAt(int row) const;
    // The row of the first section holding the track; -1 when none does.
    int FindSectionOfTrack(int trackId) const;
    // Announces a row whose section the controller wrote directly (empty role list).
    void AnnounceRow(int row);

signals:
    void muteSectionRequested(int index, bool value);
    void soloSectionRequested(int index, bool value);

private:
    bool IsRow_(const QModelIndex& index) const;

    QList<MixerSectionItem*> sections_;
};

} // namespace vell::qt
