/*
 * Keeps the state of one playing effect as Qt properties, so that a model or a QML view can read a
 * value, write it and follow its changes. A write passes through the property's setter, whose
 * signal carries the value to whoever is connected. Everything lives in plain members without a
 * lock.
 */
#pragma once

#include <QObject>
#include <QString>

namespace vell::sfx {

// One row of the list of playing effects. Each setter notifies only a real change
// (a NaN always counts as one).
class Track : public QObject {
    Q_OBJECT
    Q_PROPERTY(quint64 id READ id WRITE setId NOTIFY idChanged FINAL)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged FINAL)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged FINAL)
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY durationChanged FINAL)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged FINAL)
    Q_PROPERTY(bool isPlaying READ isPlaying WRITE setIsPlaying NOTIFY isPlayingChanged FINAL)
    Q_PROPERTY(bool isPinned READ isPinned WRITE setIsPinned NOTIFY isPinnedChanged FINAL)
public:
    explicit Track(QObject* parent = nullptr);
    // A new object with the other's parent and values.
    Track(const Track& other);
    // QObject can be neither copied nor moved, so even a move has to construct a fresh QObject;
    // signal connections stay with the source object. Assignment stays unavailable.
    Track(Track&& other);

    quint64 id() const { return id_; }
    QString name() const { return name_; }
    QString path() const { return path_; }
    double volume() const { return volume_; }
    double duration() const { return duration_; }
    double progress() const { return progress_; }
    bool isPlaying() const { return isPlaying_; }
    bool isPinned() const { return isPinned_; }

    // Notifying only on change ends binding loops: a listener that writes the same value back
    // triggers nothing more. NaN differs even from itself, so it notifies again.
    void setId(quint64 id);
    void setName(const QString& name);
    void setPath(const QString& path);
    void setVolume(double volume);
    void setDuration(double duration);
    void setProgress(double progress);
    void setIsPlaying(bool isPlaying);
    void setIsPinned(bool isPinned);

signals:
    void idChanged(quint64 id);
    void nameChanged(QString name);
    void pathChanged(QString path);
    void volumeChanged(double volume);
    void durationChanged(double duration);
    void progressChanged(double progress);
    void isPlayingChanged(bool isPlaying);
    void isPinnedChanged(bool isPinned);

private:
    // The controller's play returns 0 after a failure, so a fresh track names no started player.
    quint64 id_ = 0;
    QString name_;
    QString path_;
    double volume_ = 0.0;
    double duration_ = 0.0;
    double progress_ = 0.0;
    bool isPlaying_ = false;
    bool isPinned_ = false;
};

} // namespace vell::sfx
