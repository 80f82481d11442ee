#include "SfxBackendWarmUp.h"

#include <QAudioDecoder>
#include <QAudioDevice>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

#include <cstdint>
#include <mutex>

namespace vell::audio {

namespace {

constexpr int kSampleRate = 44100;
// 10 ms: enough for the decoder to find the format and hand out a buffer.
constexpr int kFrames = 441;
// A decoder that does not answer within this time leaves the rest to the first play.
constexpr int kDecodeLimitMs = 5000;

void AppendLittleEndian(QByteArray& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A mono 16-bit WAV file of silence.
QByteArray SilentWav()
{
    constexpr uint32_t dataBytes = kFrames * 2;
    QByteArray wav("RIFF");
    AppendLittleEndian(wav, 36 + dataBytes, 4);
    wav.append("WAVEfmt ");
    AppendLittleEndian(wav, 16, 4);
    AppendLittleEndian(wav, 1, 2); // PCM
    AppendLittleEndian(wav, 1, 2); // channels
    AppendLittleEndian(wav, kSampleRate, 4);
    AppendLittleEndian(wav, kSampleRate * 2, 4);
    AppendLittleEndian(wav, 2, 2);
    AppendLittleEndian(wav, 16, 2);
    wav.append("data");
    AppendLittleEndian(wav, dataBytes, 4);
    wav.append(QByteArray(dataBytes, '\0'));
    return wav;
}

// The thread of the warm-up that is running, for the application's end.
std::mutex runningLock;
QThread* running = nullptr;

// The program can end while the backends are still starting (a quick quit, a signal at
// start-up), and the controller that owns the warm-up lives to the process's end: the
// thread is waited for while the application object still exists, so that it never
// runs on into the process's exit.
void WaitAtApplicationEnd()
{
    const std::lock_guard guard(runningLock);
    if (running)
        running->wait();
}

} // namespace

SfxBackendWarmUp::SfxBackendWarmUp()
    : thread_(QThread::create([] {
          StartDecoder();
          StartOutput();
      }))
{
    thread_->setObjectName(QStringLiteral("sfx backend start"));
    {
        const std::lock_guard guard(runningLock);
        running = thread_.get();
    }
    static std::once_flag registered;
    std::call_once(registered, [] { qAddPostRoutine(&WaitAtApplicationEnd); });
    thread_->start();
}

SfxBackendWarmUp::~SfxBackendWarmUp()
{
    thread_->wait();
    const std::lock_guard guard(runningLock);
    if (running == thread_.get())
        running = nullptr;
}

bool SfxBackendWarmUp::Wait(int limitMs)
{
    return thread_->wait(QDeadlineTimer(limitMs));
}

// Decodes a few milliseconds of a WAV file held in memory: the backend starts and
// loads the plugins that every file's decoding goes through. The decoder's signals are
// connected with the loop as their context, so that none reaches the loop once it is
// over (stopping the decoder afterwards still signals).
void SfxBackendWarmUp::StartDecoder()
{
    QByteArray wav = SilentWav();
    QBuffer source(&wav);
    source.open(QIODevice::ReadOnly);
    QAudioDecoder decoder;
    {
        QEventLoop loop;
        bool ended = false;
        const auto end = [&] {
            ended = true;
            loop.quit();
        };
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, end);
        QObject::connect(&decoder, &QAudioDecoder::bufferReady, &loop, [&decoder] { decoder.read(); });
        QObject::connect(&decoder, &QAudioDecoder::finished, &loop, end);
        QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop, end);
        limit.start(kDecodeLimitMs);
        decoder.setSourceDevice(&source);
        decoder.start();
        // The decoder may fail while it starts, before the loop runs.
        if (!ended)
            loop.exec();
    }
    decoder.stop();
}

// Asks for the default output: the media backend connects to the sound server, and later
// sinks reuse that connection. No sink is made here: a sink destroyed right after its
// short run could still be signalled by the server's thread.
void SfxBackendWarmUp::StartOutput()
{
    (void)QMediaDevices::defaultAudioOutput();
}

} // namespace vell::audio
