#include "sfx/SfxAudioStream.h"

#include "sfx/EncryptedVorbisFile.h"
#include "sfx/SfxPanFilter.h"
#include "sfx/SfxReverbFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vell::audio {

SfxAudioStream::SfxAudioStream(std::shared_ptr<sfx::SfxDto> request, const SfxFileInterface* file, QObject* parent)
    : QIODevice(parent), request_(std::move(request)), file_(file)
{
    if (!file_) {
        ownedFile_ = std::make_unique<EncryptedVorbisFile>(request_->effectPath());
        file_ = ownedFile_.get();
    }
    if (request_->reverb() > SfxAudioFilterInterface::EPSILON)
        filters_.push_back(std::make_unique<SfxReverbFilter>(request_));
    if (std::fabs(request_->pan() - 0.5f) > SfxAudioFilterInterface::EPSILON)
        filters_.push_back(std::make_unique<SfxPanFilter>(request_));
    frameSize_ = static_cast<int>(file_->ChannelCount()) * (file_->BitsPerSample() / 8);
    if (frameSize_ < 1)
        frameSize_ = 4;
    repeats_ = request_->repeats();
    remainingRepeats_ = repeats_;
}

SfxAudioStream::~SfxAudioStream() = default;

bool SfxAudioStream::open(OpenMode mode)
{
    if (mode != QIODevice::ReadOnly)
        return false;
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        const auto [begin, end] = file_->Read();
        begin_ = begin;
        end_ = end;
        cursor_ = begin_;
        opened_ = true;
    }
    return QIODevice::open(mode);
}

qint64 SfxAudioStream::bytesAvailable() const
{
    qint64 available;
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        available = end_ - cursor_;
        // The next pass is there as well.
        if (available == 0 && remainingRepeats_ != 0)
            available = end_ - begin_;
    }
    available += QIODevice::bytesAvailable();
    return available > 0 ? available : -1;
}

void SfxAudioStream::close()
{
    resetStream();
    QIODevice::close();
}

void SfxAudioStream::resetStream()
{
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        if (!opened_)
            return;
        remainingRepeats_ = request_->repeats();
        cursor_ = begin_;
    }
    if (isOpen())
        QIODevice::seek(0);
}

double SfxAudioStream::duration() const
{
    if (repeats_ == -1)
        return 0.0;
    return double(file_->Duration()) * (repeats_ + 1);
}

double SfxAudioStream::progress() const
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return progressLocked_();
}

double SfxAudioStream::progressLocked_() const
{
    const qint64 length = end_ - begin_;
    const qint64 total = qint64(repeats_ + 1) * length;
    if (!opened_ || length == 0 || total == 0)
        return 0.0;
    return (double(repeats_ - remainingRepeats_) * length + double(cursor_ - begin_)) / double(total);
}

void SfxAudioStream::setPosition(double position)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const qint64 length = end_ - begin_;
    if (!opened_ || length < 1)
        return;
    const double fraction = std::clamp(position, 0.0, 1.0);
    qint64 offset = static_cast<qint64>(length * fraction);
    offset -= offset % frameSize_;
    if (offset > length)
        offset = length - length % frameSize_;
    cursor_ = begin_ + offset;
}

// Fills the buffer pass after pass while passes remain, so an effect shorter than
// the sink's read still repeats as often as asked.
qint64 SfxAudioStream::readData(char* data, qint64 maxSize)
{
    qint64 served = 0;
    bool empty = false;
    while (served < maxSize) {
        double progressNow;
        {
            std::lock_guard<std::recursive_mutex> guard(lock_);
            empty = begin_ == end_;
            if (empty)
                break;
            if (cursor_ == end_) {
                if (remainingRepeats_ == 0)
                    break;
                if (remainingRepeats_ > 0)
                    --remainingRepeats_;
                cursor_ = begin_;
            }
            const qint64 size = std::min<qint64>(maxSize - served, end_ - cursor_);
            std::memcpy(data + served, cursor_, static_cast<size_t>(size));
            filter_(data + served, size);
            advanceStream(static_cast<quint64>(size));
            served += size;
            progressNow = progressLocked_();
        }
        emit progressChanged(progressNow);
    }
    // The sink turns idle, and so ends the run, only on a read of nothing: -1 is
    // left for a stream without any data.
    if (served > 0)
        return served;
    return empty ? -1 : 0;
}

qint64 SfxAudioStream::writeData(const char*, qint64)
{
    return -1;
}

void SfxAudioStream::advanceStream(quint64 count)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    cursor_ += count;
}

void SfxAudioStream::filter_(char* data, qint64 size)
{
    const unsigned channels = file_->ChannelCount();
    if (filters_.empty() || channels == 0)
        return;
    const qint64 frames = size / (qint64(channels) * 2);
    for (const auto& filter : filters_)
        filter->apply(reinterpret_cast<int16_t*>(data), frames, channels);
}

} // namespace vell::audio
