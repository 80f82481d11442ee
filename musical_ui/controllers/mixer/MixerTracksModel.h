#pragma once

#include "controllers/mixer/MixerTrackItem.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

namespace vell::qt {

// The track rows of one mixer section. A value the view writes is stored in the row and
// turned into a request signal with the track id; the mixer controller applies it to
// the player. GUI thread only.
class MixerTracksModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        IsMutedRole = Qt::UserRole + 1,
        IsSoloRole,
        VolumeScaledDbRole,
        PanRole,
        EnableMuteRole,
        EnableSoloRole,
        InstrumentRole,
        NameRole,
        InstrumentModelRole,
    };

    explicit MixerTracksModel(QObject* parent = nullptr);
    ~MixerTracksModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // False for a row outside the list, "instrumentModel" and unknown roles. A change
    // of "isMuted" announces the whole row before the role.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    void AddTrack(std::unique_ptr<MixerTrackItem> item);
    MixerTrackItem& TrackAt(int row) const;
    // Announces a row that the controller wrote directly (empty role list).
    void AnnounceRow(int row);

signals:
    void instrumentTrackRequested(int trackId, int instrumentValue);
    void muteTrackRequested(int trackId, bool value);
    void panTrackRequested(int trackId, double value);
    void soloTrackRequested(int trackId, bool value);
    void volumeTrackRequested(int trackId, double linearValue);

private:
    bool IsRow_(const QModelIndex& index) const;

    std::vector<std::unique_ptr<MixerTrackItem>> items_;
};

} // namespace vell::qt
