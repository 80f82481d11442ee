#include "SfxBackendWarmUp.h"

#include <QAudioDecoder>
#include <QAudioDevice>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>
#include <QtDebug>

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

// The warm-up thread of this process, for the application's end, and whether its
// backends are still starting; it stops counting as starting at the end of its work,
// before its thread signals that it has finished. Only its owner keeps the thread: a
// thread still running when static objects are destroyed must not be destroyed.
std::mutex runningLock;
std::weak_ptr<QThread> running;
bool starting = false;

// How long the end of an application waits for backends that are still starting.
constexpr int kEndWaitMs = 2000;

// The program can end while the backends are still starting (a quick quit, a signal at
// start-up), and the controller that owns the warm-up lives to the process's end: the
// thread is waited for while the application object still exists, so that it does not
// run on into the process's exit. A sound server that takes connections and never
// answers holds the thread until the sound server's client library gives up, half a
// minute for each connection: the wait is bounded, and the end goes on.
void WaitAtApplicationEnd()
{
    std::shared_ptr<QThread> thread;
    {
        const std::lock_guard guard(runningLock);
        thread = running.lock();
    }
    if (thread && !thread->wait(QDeadlineTimer(kEndWaitMs)))
        qWarning().noquote() << "The audio backends are still starting; the program ends without them.";
}

// Post routines are called, and forgotten, at the end of each application object, so
// each one registers the wait anew when it is made.
void RegisterEndWait()
{
    qAddPostRoutine(&WaitAtApplicationEnd);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(RegisterEndWait)

SfxBackendWarmUp::SfxBackendWarmUp()
    : thread_(QThread::create([] {
          StartDecoder();
          StartOutput();
          const std::lock_guard guard(runningLock);
          starting = false;
      }))
{
    thread_->setObjectName(QStringLiteral("sfx backend start"));
    {
        const std::lock_guard guard(runningLock);
        running = thread_;
        starting = true;
    }
    thread_->start();
}

SfxBackendWarmUp::~SfxBackendWarmUp()
{
    thread_->wait();
}

bool SfxBackendWarmUp::Starting()
{
    const std::lock_guard guard(runningLock);
    return starting;
}

// While the lock is held the thread has not ended its work, so its finished signal is
// still to come when the connection is made.
void SfxBackendWarmUp::AfterStart(QObject* context, std::function<void()> then)
{
    {
        const std::lock_guard guard(runningLock);
        if (starting) {
            QObject::connect(running.lock().get(), &QThread::finished, context, std::move(then),
                             Qt::SingleShotConnection);
            return;
        }
    }
    then();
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
