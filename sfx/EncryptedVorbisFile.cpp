#include "sfx/EncryptedVorbisFile.h"

#include "sfx/SfxException.h"
#include "sfx/SfxScrambleKey.h"
#include "vell_audio/OggVorbisDecoder.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>

#include <fstream>
#include <iterator>
#include <vector>

namespace vell::audio {
namespace {

std::vector<uint8_t> ReadUnscrambled(const std::string& path, uint8_t key)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw SfxException(("SFX File Failed to Open: " + path).c_str());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw SfxException(("SFX File Failed to Open: " + path).c_str());
    for (uint8_t& byte : bytes)
        byte ^= key;
    return bytes;
}

} // namespace

EncryptedVorbisFile::EncryptedVorbisFile(std::string path)
    : path_(std::move(path)), key_(GetSfxScrambleKey())
{
    task_ = QtConcurrent::run(QThreadPool::globalInstance(), [this] { LoadBuffer_(); });
}

EncryptedVorbisFile::~EncryptedVorbisFile()
{
    task_.waitForFinished();
    // The task has ended; taking its lock makes that plain to the thread checker too,
    // which cannot see the wait inside Qt.
    const std::lock_guard<std::mutex> ended(taskLock_);
}

void EncryptedVorbisFile::LoadBuffer_()
{
    const std::lock_guard<std::mutex> running(taskLock_);
    try {
        const std::vector<uint8_t> ogg = ReadUnscrambled(path_, key_);
        vell_audio::OggVorbisDecoder decoder(ogg.data(), static_cast<int64_t>(ogg.size()));
        const std::vector<uint8_t> pcm = decoder.Decode();
        const unsigned channels = decoder.ChannelCount();
        const uint32_t rate = decoder.SampleRateHz();
        QAudioFormat format;
        format.setSampleFormat(QAudioFormat::Int16);
        format.setChannelCount(static_cast<int>(channels));
        format.setChannelConfig(QAudioFormat::ChannelConfigUnknown);
        format.setSampleRate(static_cast<int>(rate));
        audio_.SetFormat(format);
        audio_.Publish(QByteArray(reinterpret_cast<const char*>(pcm.data()), static_cast<qsizetype>(pcm.size())),
                       channels && rate ? static_cast<float>(double(pcm.size()) / (channels * double(rate) * 2)) : 0.0f);
        emit isReady();
        return;
    } catch (const SfxException& e) {
        qWarning().noquote() << e.what();
    } catch (const std::exception& e) {
        qWarning().noquote() << "SFX File Failed to Decode:" << QString::fromStdString(path_) << e.what();
    }
    audio_.EndEmpty();
}

} // namespace vell::audio
