#pragma once

#include "sfx/Track.h"

#include <QAbstractListModel>

#include <list>
#include <set>

namespace vell::sfx {

// The sound effects that play or are pinned, one row each, for the user interface.
// The controller adds a row when a player starts, feeds its progress and removes
// it when the player ends, unless the operator pinned it or a restart suspended its
// removal (the controller resumes it before it removes the row of a player that is
// done or gone). The view asks for play and stop through the signals.
class ActiveAudioListModel : public QAbstractListModel {
    Q_OBJECT
    // Marked as a QML element for a host that registers it as a type; sfx itself
    // registers nothing and links no QML library (class information is Qt Core's).
    Q_CLASSINFO("QML.Element", "auto")
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        NameRole,
        PathRole,
        VolumeRole,
        DurationRole,
        ProgressRole,
        IsPlayingRole,
        IsPinnedRole,
    };
    Q_ENUM(Roles)

    explicit ActiveAudioListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // The row of the track id; nothing when there is none or the value is already there.
    void setData(quint64 trackId, const QVariant& value, Roles role);
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    // Refused as a whole when a row of the range is pinned or its removal suspended.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    QHash<int, QByteArray> roleNames() const override;

    // A new row with every value, or, for a known id, only its playing flag.
    bool addOrPlayTrack(quint64 trackId, const QString& trackName, const QString& trackPath, double trackVolume,
                        double trackDuration, double trackProgress, bool playing, bool pinned);
    bool contains(quint64 trackId) const;
    bool isPlaying(quint64 trackId) const;
    double progress(quint64 trackId) const;
    bool removeTrack(const QModelIndex& index);
    bool removeTrack(quint64 trackId);
    // True when the id was not marked before.
    bool suspendRemoval(quint64 trackId) const;
    // True when the id was marked.
    bool resumeRemoval(quint64 trackId) const;

signals:
    void playTrack(quint64 id);
    void stopTrack(quint64 id, bool isUrgent = false);
    void isPinnedChanged(quint64 id, bool isPinned);

private:
    std::list<Track>::iterator rowAt_(int row);
    std::list<Track>::const_iterator rowAt_(int row) const;
    int rowOf_(quint64 trackId) const;
    void relayPin_(bool pinned);

    std::list<Track> rows_;
    mutable std::set<quint64> suspended_;
    QString header_ = QStringLiteral("Active Audio Tracks");
};

} // namespace vell::sfx
