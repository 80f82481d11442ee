/*
 * Holds one track's values as a QObject that announces changes. A setter ignores an equal value,
 * which keeps two objects bound to each other from signalling for ever, and stores before it
 * emits, so a slot reads the new value.
 */
#include "sfx/Track.h"

namespace vell::sfx {

Track::Track(QObject* parent) : QObject(parent) {}

// QObject itself cannot be copied, so this makes a new one under the same parent and copies the
// values. Signal connections are not carried over.
Track::Track(const Track& other)
    : QObject(other.parent()),
      id_(other.id_),
      name_(other.name_),
      path_(other.path_),
      volume_(other.volume_),
      duration_(other.duration_),
      progress_(other.progress_),
      isPlaying_(other.isPlaying_),
      isPinned_(other.isPinned_)
{
}

// A QObject cannot be moved either, so this copies and leaves the source unchanged.
Track::Track(Track&& other) : Track(static_cast<const Track&>(other)) {}

void Track::setId(quint64 id)
{
    if (id_ == id)
        return;
    id_ = id;
    emit idChanged(id_);
}

void Track::setName(const QString& name)
{
    if (name_ == name)
        return;
    name_ = name;
    emit nameChanged(name_);
}

void Track::setPath(const QString& path)
{
    if (path_ == path)
        return;
    path_ = path;
    emit pathChanged(path_);
}

void Track::setVolume(double volume)
{
    if (volume_ == volume)
        return;
    volume_ = volume;
    emit volumeChanged(volume_);
}

void Track::setDuration(double duration)
{
    if (duration_ == duration)
        return;
    duration_ = duration;
    emit durationChanged(duration_);
}

void Track::setProgress(double progress)
{
    // Compared exactly, without a tolerance, so even a tiny difference is announced.
    if (progress_ == progress)
        return;
    progress_ = progress;
    emit progressChanged(progress_);
}

void Track::setIsPlaying(bool isPlaying)
{
    if (isPlaying_ == isPlaying)
        return;
    isPlaying_ = isPlaying;
    emit isPlayingChanged(isPlaying_);
}

void Track::setIsPinned(bool isPinned)
{
    if (isPinned_ == isPinned)
        return;
    isPinned_ = isPinned;
    emit isPinnedChanged(isPinned_);
}

} // namespace vell::sfx
