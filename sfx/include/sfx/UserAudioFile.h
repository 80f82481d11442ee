#pragma once

#include "sfx/DecodedAudio.h"
#include "sfx/SfxFileInterface.h"

#include <QAudioDecoder>
#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <memory>
#include <string>

namespace vell::audio {

// An audio file the operator provides, decoded by Qt Multimedia on the thread that
// makes it, through that thread's event loop, once the media backends have started.
// Every buffer is converted to interleaved signed 16-bit samples, so the filters and
// the sink take it as it is.
class UserAudioFile : public QObject, public SfxFileInterface {
    Q_OBJECT
public:
    // path: a URL with a scheme (a file URL from a dialog) or a local path, relative
    // to the working folder or absolute. A local file that does not exist or cannot
    // be read throws vell::sfx::CustomAudioException("warning", "Error decoding
    // audio file: 1") before decoding starts.
    explicit UserAudioFile(std::string path);
    ~UserAudioFile() override;

    std::pair<const char*, const char*> Read() const override { return audio_.Read(); }
    float Duration() const override { return audio_.Duration(); }
    unsigned ChannelCount() const override { return audio_.ChannelCount(); }
    double SampleRate() const override { return audio_.SampleRate(); }
    std::string Path() const override { return path_; }
    int BitsPerSample() const override { return audio_.BitsPerSample(); }
    bool Decoded() const override { return audio_.Decoded(); }
    // The format of the data: 16-bit, with the first buffer's channels and rate.
    QAudioFormat Format() const { return audio_.Format(); }

    // The address the decoder reads: a text with a scheme as it is, a local path
    // made absolute.
    static QUrl SourceUrl(const std::string& path);

signals:
    void isReady();
    // A decoding error, always delivered through the event loop.
    void decodingFailed(QString priority, QString message);

private slots:
    void onBufferReady_();
    void onError_(QAudioDecoder::Error error);
    void onFinished_();

private:
    void Start_(const QUrl& source);
    void Fail_(int code);

    std::unique_ptr<QAudioDecoder> decoder_;
    const std::string path_;
    // Filled on this object's thread only; published when decoding ends.
    QByteArray pending_;
    DecodedAudio audio_;
};

} // namespace vell::audio
