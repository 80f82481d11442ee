/*
 * Decodes an audio source to 16-bit samples in the background. The constructor checks a local file
 * and throws if it is unusable; decoding starts through the warm-up helper. Buffers collect in
 * pending_, which is handed to audio_ at the end, before isReady is emitted. Later failures arrive
 * as decodingFailed, and once Decoded() holds, the handlers change nothing more.
 */
#include "sfx/UserAudioFile.h"

#include "Int16Samples.h"
#include "SfxBackendWarmUp.h"
#include "sfx/CustomAudioException.h"

#include <QAudioBuffer>
#include <QFileInfo>
#include <QtDebug>


namespace vell::audio {
namespace {

constexpr int kResourceError = QAudioDecoder::ResourceError;
constexpr int kFormatError = QAudioDecoder::FormatError;

QString ErrorText(int code)
{
    return QStringLiteral("Error decoding audio file: %1").arg(code);
}

} // namespace

// Text with a scheme is taken as a URL; text without one, such as sounds/a.wav, becomes a file URL
// with an absolute path.
QUrl UserAudioFile::SourceUrl(const std::string& path)
{
    const QString text = QString::fromStdString(path);
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.scheme().isEmpty())
        return url;
    return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
}

UserAudioFile::UserAudioFile(std::string path) : path_(std::move(path))
{
    const QUrl source = SourceUrl(path_);
    if (source.isLocalFile()) {
        // Some backends never report a missing file; the decoder would wait for ever.
        const QFileInfo file(source.toLocalFile());
        if (!file.isFile() || !file.isReadable())
            throw vell::sfx::CustomAudioException("warning", ErrorText(kResourceError).toStdString());
    }
    // A decoder made while the media backends are being started would wait for them here.
    SfxBackendWarmUp::AfterStart(this, [this, source] { Start_(source); });
}

UserAudioFile::~UserAudioFile()
{
    // Start_ may not have run yet, and then there is nothing to stop.
    if (!decoder_)
        return;
    // Disconnected first, so that stopping cannot call a slot of this half-destroyed object.
    decoder_->disconnect(this);
    decoder_->stop();
}

void UserAudioFile::Start_(const QUrl& source)
{
    decoder_ = std::make_unique<QAudioDecoder>();
    // Connected before the start, so no signal is missed. The error signal needs qOverload because
    // a getter has the same name.
    connect(decoder_.get(), &QAudioDecoder::bufferReady, this, &UserAudioFile::onBufferReady_);
    connect(decoder_.get(), qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this, &UserAudioFile::onError_);
    connect(decoder_.get(), &QAudioDecoder::finished, this, &UserAudioFile::onFinished_);
    decoder_->setSource(source);
    decoder_->start();
}

void UserAudioFile::onBufferReady_()
{
    // Read even when the result is dropped, which takes the buffer off the decoder.
    const QAudioBuffer buffer = decoder_->read();
    if (!buffer.isValid() || Decoded())
        return;
    const QAudioFormat format = buffer.format();
    const QAudioFormat kept = audio_.Format();
    bool changed = false;
    // The first buffer fixes channels and rate for the whole sound; the sample format is Int16
    // whatever the source has.
    if (!kept.isValid()) {
        QAudioFormat first;
        first.setSampleFormat(QAudioFormat::Int16);
        first.setChannelCount(format.channelCount());
        first.setSampleRate(format.sampleRate());
        audio_.SetFormat(first);
    } else {
        changed = kept.channelCount() != format.channelCount() || kept.sampleRate() != format.sampleRate();
    }
    // One stream of one shape: a later change of channels or rate cannot be played.
    if (changed || !AppendAsInt16(buffer, pending_))
        Fail_(kFormatError);
}

void UserAudioFile::onError_(QAudioDecoder::Error error)
{
    Fail_(static_cast<int>(error));
}

void UserAudioFile::Fail_(int code)
{
    if (Decoded())
        return;
    decoder_->stop();
    audio_.EndEmpty();
    pending_.clear();
    const QString message = ErrorText(code);
    // Queued because this can run inside a decoder signal: a receiver may then delete this object
    // without destroying the decoder in mid-call. Qt drops the call if the object goes first.
    QMetaObject::invokeMethod(
        this, [this, message] { emit decodingFailed(QStringLiteral("warning"), message); }, Qt::QueuedConnection);
}

void UserAudioFile::onFinished_()
{
    if (Decoded())
        return;
    const qint64 milliseconds = decoder_->duration();
    const QAudioFormat format = audio_.Format();
    // Two bytes per sample: 44100 Hz stereo gives 176400 bytes a second, so 352800 bytes last 2 s.
    // It is 0 if no buffer came, and the duration then stays 0.
    const double bytesPerSecond = double(format.sampleRate()) * 2 * format.channelCount();
    float duration = 0.0f;
    if (milliseconds >= 0)
        duration = static_cast<float>(milliseconds / 1000.0);
    else if (bytesPerSecond > 0)
        duration = static_cast<float>(pending_.size() / bytesPerSecond);
    qDebug() << "Duration is:" << duration << "inside the UserAudioFile::onFinished_()";
    // Comes after the duration is worked out, since the move gives pending_ away.
    audio_.Publish(std::move(pending_), duration);
    emit isReady();
}

} // namespace vell::audio
