#pragma once

#include "sfx/DecodedAudio.h"
#include "sfx/SfxFileInterface.h"

#include <QFuture>
#include <QObject>

#include <cstdint>
#include <mutex>
#include <string>

namespace vell::audio {

// A shipped effect: an Ogg Vorbis stream scrambled with the process's scramble key,
// decoded to 16-bit PCM on Qt's global thread pool as soon as it is made. A file
// that cannot be read or decoded says so in one warning line and stays empty.
class EncryptedVorbisFile : public QObject, public SfxFileInterface {
    Q_OBJECT
public:
    explicit EncryptedVorbisFile(std::string path);
    // Waits for the decoding task, which uses this object.
    ~EncryptedVorbisFile() override;

    std::pair<const char*, const char*> Read() const override { return audio_.Read(); }
    float Duration() const override { return audio_.Duration(); }
    unsigned ChannelCount() const override { return audio_.ChannelCount(); }
    double SampleRate() const override { return audio_.SampleRate(); }
    std::string Path() const override { return path_; }
    int BitsPerSample() const override { return audio_.BitsPerSample(); }
    bool Decoded() const override { return audio_.Decoded(); }

signals:
    // Emitted once, on the pool thread, when the data is there.
    void isReady();

private:
    void LoadBuffer_();

    const std::string path_;
    const uint8_t key_;
    DecodedAudio audio_;
    // Held by the decoding task from start to end.
    std::mutex taskLock_;
    QFuture<void> task_;
};

} // namespace vell::audio
