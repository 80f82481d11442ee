#include "sfx/DecodedAudio.h"

namespace vell::audio {

void DecodedAudio::SetFormat(const QAudioFormat& format)
{
    std::lock_guard<std::mutex> guard(lock_);
    format_ = format;
}

QAudioFormat DecodedAudio::Format() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return format_;
}

void DecodedAudio::Publish(QByteArray pcm, float duration)
{
    std::lock_guard<std::mutex> guard(lock_);
    pcm_ = std::move(pcm);
    duration_ = duration;
    decoded_ = true;
}

void DecodedAudio::EndEmpty()
{
    std::lock_guard<std::mutex> guard(lock_);
    decoded_ = true;
}

std::pair<const char*, const char*> DecodedAudio::Read() const
{
    std::lock_guard<std::mutex> guard(lock_);
    if (!decoded_)
        return {nullptr, nullptr};
    return {pcm_.constData(), pcm_.constData() + pcm_.size()};
}

float DecodedAudio::Duration() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return duration_;
}

unsigned DecodedAudio::ChannelCount() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<unsigned>(format_.channelCount());
}

double DecodedAudio::SampleRate() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return format_.sampleRate();
}

int DecodedAudio::BitsPerSample() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return format_.sampleFormat() == QAudioFormat::Int16 ? 16 : 0;
}

bool DecodedAudio::Decoded() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return decoded_;
}

} // namespace vell::audio
