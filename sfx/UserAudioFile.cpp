#include "sfx/UserAudioFile.h"

#include "Int16Samples.h"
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
    connect(&decoder_, &QAudioDecoder::bufferReady, this, &UserAudioFile::onBufferReady_);
    connect(&decoder_, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this, &UserAudioFile::onError_);
    connect(&decoder_, &QAudioDecoder::finished, this, &UserAudioFile::onFinished_);
    decoder_.setSource(source);
    decoder_.start();
}

UserAudioFile::~UserAudioFile()
{
    decoder_.disconnect(this);
    decoder_.stop();
}

void UserAudioFile::onBufferReady_()
{
    const QAudioBuffer buffer = decoder_.read();
    if (!buffer.isValid() || Decoded())
        return;
    const QAudioFormat format = buffer.format();
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!format_.isValid()) {
            format_.setSampleFormat(QAudioFormat::Int16);
            format_.setChannelCount(format.channelCount());
            format_.setSampleRate(format.sampleRate());
        } else {
            changed = format_.channelCount() != format.channelCount() || format_.sampleRate() != format.sampleRate();
        }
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
    decoder_.stop();
    {
        std::lock_guard<std::mutex> guard(lock_);
        decoded_ = true;
    }
    pending_.clear();
    const QString message = ErrorText(code);
    QMetaObject::invokeMethod(
        this, [this, message] { emit decodingFailed(QStringLiteral("warning"), message); }, Qt::QueuedConnection);
}

void UserAudioFile::onFinished_()
{
    if (Decoded())
        return;
    {
        std::lock_guard<std::mutex> guard(lock_);
        const qint64 milliseconds = decoder_.duration();
        const double bytesPerSecond = double(format_.sampleRate()) * 2 * format_.channelCount();
        if (milliseconds >= 0)
            duration_ = static_cast<float>(milliseconds / 1000.0);
        else
            duration_ = bytesPerSecond > 0 ? static_cast<float>(pending_.size() / bytesPerSecond) : 0.0f;
        pcm_ = std::move(pending_);
        decoded_ = true;
        qDebug() << "Duration is:" << duration_ << "inside the UserAudioFile::onFinished_()";
    }
    emit isReady();
}

std::pair<const char*, const char*> UserAudioFile::Read() const
{
    std::lock_guard<std::mutex> guard(lock_);
    if (!decoded_)
        return {nullptr, nullptr};
    return {pcm_.constData(), pcm_.constData() + pcm_.size()};
}

float UserAudioFile::Duration() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return duration_;
}

unsigned UserAudioFile::ChannelCount() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<unsigned>(format_.channelCount());
}

double UserAudioFile::SampleRate() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return format_.sampleRate();
}

int UserAudioFile::BitsPerSample() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return format_.isValid() ? 16 : 0;
}

bool UserAudioFile::Decoded() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return decoded_;
}

QAudioFormat UserAudioFile::Format() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return format_;
}

} // namespace vell::audio
