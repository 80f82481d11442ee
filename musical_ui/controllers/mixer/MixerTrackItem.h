#pragma once

#include <QObject>
#include <QString>

class StringValueListModel;

namespace vell::qt {

// One track row of the mixer: what the view shows of one of the song's tracks. The
// tracks model writes it from the view, the mixer controller from the player.
class MixerTrackItem : public QObject {
    Q_OBJECT

public:
    explicit MixerTrackItem(QObject* parent = nullptr);

    QString name;
    // The player's 16-bit track id.
    int trackId = -1;
    bool isMuted = false;
    bool isSoloed = false;
    // Fader position x, standing for 25·ln(x) decibels: 1.0 is 0 dB.
    float volumeScaledDb = 1.0F;
    // -1 full left, 0 centre, +1 full right.
    float pan = 0.0F;
    bool enableMute = true;
    bool enableSolo = true;
    // MIDI program number.
    int instrument = 0;
    // The choices offered for this track; owned by the mixer controller.
    StringValueListModel* instrumentModel = nullptr;
};

} // namespace vell::qt
