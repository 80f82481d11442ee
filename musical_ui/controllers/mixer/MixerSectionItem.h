#pragma once

#include <QObject>
#include <QString>

namespace vell::qt {

class MixerTracksModel;

// One group of the mixer ("Instruments", "Vocal Parts") with its group flags and the
// model of its track rows, which it owns as a QObject child.
class MixerSectionItem : public QObject {
    Q_OBJECT

public:
    MixerSectionItem(QObject* parent, const QString& name, const QString& tooltip);

    QString GetName() const;
    void SetName(const QString& name);
    QString GetTooltip() const;
    bool GetIsMuted() const;
    void SetIsMuted(bool muted);
    bool GetIsSolo() const;
    void SetIsSolo(bool solo);
    MixerTracksModel* GetTracksModel() const;

    // Both true for a section without tracks.
    bool AllTracksMuted() const;
    bool AllTracksSoloed() const;
    bool ContainsTrack(int trackId) const;
    int TrackCount() const;

private:
    QString name_;
    QString tooltip_;
    bool isMuted_ = false;
    bool isSolo_ = false;
    MixerTracksModel* tracksModel_;
};

} // namespace vell::qt
