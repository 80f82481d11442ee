#pragma once

#include <QAudioFormat>
#include <QByteArray>

#include <mutex>
#include <utility>

namespace vell::audio {

// The decoded PCM of an effect file as its readers on other threads see it: the
// data is published once, when decoding has ended, and never changes afterwards.
// Until then a read gives an empty range.
class DecodedAudio {
public:
    void SetFormat(const QAudioFormat& format);
    QAudioFormat Format() const;
    void Publish(QByteArray pcm, float duration);
    // Decoding has ended without data.
    void EndEmpty();

    std::pair<const char*, const char*> Read() const;
    float Duration() const;
    unsigned ChannelCount() const;
    double SampleRate() const;
    // 16 once the format is known, else 0: the data is always signed 16-bit.
    int BitsPerSample() const;
    bool Decoded() const;

private:
    mutable std::mutex lock_;
    bool decoded_ = false;
    float duration_ = 0.0f;
    QByteArray pcm_;
    QAudioFormat format_;
};

} // namespace vell::audio
