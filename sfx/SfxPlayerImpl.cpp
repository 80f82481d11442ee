#include "sfx/SfxPlayerImpl.h"

#include "SfxBackendWarmUp.h"
#include "SfxRunControl.h"
#include "SfxSinkEnd.h"
#include "sfx/SfxAudioStream.h"
#include "sfx/SfxException.h"
#include "sfx/UserAudioFile.h"

#include <QAudioSink>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vell::audio {

namespace {

constexpr float kSilence = 0.0001f;
constexpr unsigned kFadeStepMs = 30;
constexpr int kDecodeWaitMs = 10000;
constexpr int kStartWatchdogMs = 2000;

// Ends a run's requests however the run ends: no handler of the run is reached
// afterwards, and nothing posted to its sink any more.
class RunRequests {
public:
    explicit RunRequests(std::shared_ptr<SfxRunControl> control) : control_(std::move(control)) {}
    ~RunRequests()
    {
        for (const QMetaObject::Connection& connection : connections_)
            QObject::disconnect(connection);
        control_->Detach();
    }
    RunRequests(const RunRequests&) = delete;
    RunRequests& operator=(const RunRequests&) = delete;

    void Add(QMetaObject::Connection connection) { connections_.append(std::move(connection)); }

private:
    std::shared_ptr<SfxRunControl> control_;
    QList<QMetaObject::Connection> connections_;
};

// Waits until the file has ended decoding and the media backends have started, the run
// is asked to end, or the time is up: backends that take longer go on starting beside it.
bool WaitForData(const SfxFileInterface& file, const SfxRunControl& control)
{
    QElapsedTimer waited;
    waited.start();
    while ((!file.Decoded() || SfxBackendWarmUp::Starting()) && !control.Ending() &&
           waited.elapsed() < kDecodeWaitMs)
        QThread::msleep(10);
    if (control.Ending())
        return false;
    if (SfxBackendWarmUp::Starting())
        qWarning().noquote() << "The audio backends are slow to start; the sound effect may start late.";
    const auto [begin, end] = file.Read();
    if (!file.Decoded() || begin == end) {
        qWarning().noquote() << "Sound effect has no audio to play:" << QString::fromStdString(file.Path());
        return false;
    }
    return true;
}

QAudioFormat SinkFormat(const SfxFileInterface& file, const QAudioDevice& output)
{
    if (const auto* user = dynamic_cast<const UserAudioFile*>(&file)) {
        const QAudioFormat format = user->Format();
        qInfo() << "Preferred Format: " << output.preferredFormat();
        qInfo() << "SfxFile Format: " << user->Format();
        qInfo() << "Format: " << format;
        return format;
    }
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Int16);
    format.setChannelCount(static_cast<int>(file.ChannelCount()));
    format.setChannelConfig(QAudioFormat::ChannelConfigUnknown);
    format.setSampleRate(static_cast<int>(file.SampleRate()));
    return format;
}

} // namespace

SfxPlayerImpl::SfxPlayerImpl(sfx::SfxDto sfx, std::shared_ptr<QThreadPool> playbackPool,
                             std::shared_ptr<QThreadPool> stopPool, QObject* parent)
    : QObject(parent), request_(std::make_shared<sfx::SfxDto>(std::move(sfx))),
      playbackPool_(std::move(playbackPool)), stopPool_(std::move(stopPool))
{
}

SfxPlayerImpl::~SfxPlayerImpl()
{
    while (tasks_.load() > 0)
        QThread::msleep(1);
}

template <typename Task>
void SfxPlayerImpl::Submit_(QThreadPool& pool, Task task)
{
    ++tasks_;
    pool.start([this, task = std::move(task)]() mutable {
        try {
            task();
        } catch (const std::exception& e) {
            qWarning().noquote() << "Sound effect task failed:" << e.what();
        } catch (...) {
            qWarning().noquote() << "Sound effect task failed";
        }
        --tasks_;
    });
}

// Each run plays the request and the file as they are when it is asked for, so
// later changes reach only later runs and no run reads what the controller writes.
void SfxPlayerImpl::Play(double startFraction)
{
    ++runCount_;
    auto request = std::make_shared<sfx::SfxDto>(*request_);
    const SfxFileInterface* file = file_;
    RequestsAtPlay atPlay;
    atPlay.stops = stops_.load();
    {
        const std::lock_guard guard(positionLock_);
        atPlay.positions = positions_;
    }
    playbackPool_->start(
        [this, request, file, startFraction, atPlay] { StartPlayer(request, file, startFraction, atPlay); });
}

void SfxPlayerImpl::StartPlayer(const std::shared_ptr<sfx::SfxDto>& request, const SfxFileInterface* file,
                                double startFraction, RequestsAtPlay atPlay)
{
    try {
        Run_(request, file, startFraction, atPlay);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Sound effect playback failed:" << e.what();
    } catch (...) {
        qWarning().noquote() << "Sound effect playback failed";
    }
    emit sfxFinished(QString::fromStdString(request->eventId()));
    --runCount_;
}

void SfxPlayerImpl::Run_(const std::shared_ptr<sfx::SfxDto>& request, const SfxFileInterface* file,
                         double startFraction, RequestsAtPlay atPlay)
{
    auto control = std::make_shared<SfxRunControl>();
    const QString eventId = QString::fromStdString(request->eventId());
    QEventLoop loop;
    std::shared_ptr<SfxAudioStream> stream;
    std::unique_ptr<QAudioSink> sink;
    // Lives on this thread; the posts of fades and stops reach the sink through it.
    auto context = std::make_unique<QObject>();
    RunRequests requests(control);

    requests.Add(connect(this, &SfxPlayerImpl::fadeRequested, this,
                         [this, control, eventId](float volume, unsigned duration, bool stopAfterFade) {
                             StartFade_(control, eventId, volume, duration, stopAfterFade);
                         },
                         Qt::DirectConnection));
    requests.Add(connect(this, &SfxPlayerImpl::fadeSuspensionRequested, this,
                         [control] { control->SetFadeSuspended(true); }, Qt::DirectConnection));
    requests.Add(connect(this, &SfxPlayerImpl::fadeResumeRequested, this,
                         [control] { control->SetFadeSuspended(false); }, Qt::DirectConnection));
    requests.Add(connect(this, &SfxPlayerImpl::fadeCancellationRequested, this, [control] { control->CancelFade(); },
                         Qt::DirectConnection));
    requests.Add(connect(this, &SfxPlayerImpl::cancelSfx, this,
                         [this, control, request](bool isUrgent) { StartStop_(control, request, isUrgent); },
                         Qt::DirectConnection));
    requests.Add(connect(this, &SfxPlayerImpl::restartRequested, this,
                         [this] { emit fadeRequested(0.0f, 0u, true); }, Qt::DirectConnection));
    // A stop made between Play and the connection above reached no run: this one never sounds.
    if (stops_.load() != atPlay.stops)
        control->End(true);

    if (!file) {
        qWarning().noquote() << "Sound effect has no file:" << eventId;
        return;
    }
    if (!WaitForData(*file, *control))
        return;

    stream = std::make_shared<SfxAudioStream>(request, file);
    stream->open(QIODevice::ReadOnly);
    constexpr double epsilon = std::numeric_limits<double>::epsilon();
    if (startFraction > epsilon) {
        qInfo().noquote() << QStringLiteral("Starting from %1%").arg(startFraction * 100);
        if (startFraction < 0.99 + epsilon)
            stream->setPosition(startFraction);
    }
    {
        // A move asked for while the run waited for its file is not lost: the last one
        // counts, and every later one reaches the stream through the connection.
        const std::lock_guard guard(positionLock_);
        requests.Add(connect(this, &SfxPlayerImpl::jumpToPosition, this,
                             [stream](double position) { stream->setPosition(position); }, Qt::DirectConnection));
        if (positions_ != atPlay.positions)
            stream->setPosition(position_);
    }

    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    const QAudioFormat format = SinkFormat(*file, output);
    sink = std::make_unique<QAudioSink>(output, format);
    QAudioSink* const sinkPointer = sink.get();
    SfxAudioStream* const streamPointer = stream.get();

    // The sink reads on its own thread, while the receivers of progress live on the
    // player's: a report is emitted there, where none of them can be in the middle of
    // its destruction. It carries its value, so it reaches nothing of the run, which may
    // have ended by then; the last reports of a stopped run still tell where it stopped.
    requests.Add(connect(
        stream.get(), &SfxAudioStream::progressChanged, this,
        [this, streamPointer] {
            QMetaObject::invokeMethod(
                this, [this, value = streamPointer->progress()] { emit progress(value); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection));
    // The sink takes its last bytes, turns idle and still holds up to a buffer of
    // them in the server: the run waits that long before it stops the sink.
    SfxSinkEnd end(
        loop, [streamPointer] { return streamPointer->bytesAvailable() > 0; },
        [sinkPointer, format] {
            const qint64 queued = std::max<qint64>(0, sinkPointer->bufferSize() - sinkPointer->bytesFree());
            return static_cast<int>(format.durationForBytes(static_cast<qint32>(queued)) / 1000);
        });
    connect(sinkPointer, &QAudioSink::stateChanged, context.get(), [&end](QAudio::State state) { end.OnState(state); });

    // An endless effect counts as longer than any fade-in.
    const bool fadesIn = request->fadeIn() != 0 &&
                         (request->repeats() < 0 || request->fadeIn() < stream->duration() * 1000);
    const float startVolume = fadesIn ? 0.0f : request->volume();
    control->Attach(context.get(), sinkPointer, &loop, startVolume);
    if (control->Ending())
        return;
    sink->setVolume(startVolume);
    sink->start(stream.get());
    if (sink->error() != QAudio::NoError || sink->state() == QAudio::StoppedState) {
        qWarning().noquote() << "Sound effect output could not start:" << static_cast<int>(sink->error());
        return;
    }
    const bool activeAtStart = sink->state() == QAudio::ActiveState;
    StartFade_(control, eventId, request->volume(), request->fadeIn(), false);
    // A sink that never reports a state must not hold the run for ever.
    QTimer::singleShot(kStartWatchdogMs, context.get(), [&] {
        if (!activeAtStart && !end.Active()) {
            qWarning().noquote() << "Sound effect output could not start:" << static_cast<int>(sinkPointer->error());
            loop.quit();
        }
    });
    loop.exec();
    sink->stop();
    stream->close();
}

void SfxPlayerImpl::StartFade_(const std::shared_ptr<SfxRunControl>& control, const QString& eventId, float volume,
                               unsigned milliseconds, bool stopAfterFade)
{
    std::shared_ptr<std::atomic<bool>> canceled = control->StartFade();
    Submit_(*playbackPool_, [this, weak = std::weak_ptr<SfxRunControl>(control), canceled, eventId, volume,
                             milliseconds, stopAfterFade] {
        FadeTo_(weak, canceled, eventId, volume, milliseconds, stopAfterFade);
    });
}

// Exponential, in steps of 30 ms, from the volume the sink has now; it never
// reaches 0, and the target itself is not set at the end. A canceled fade ends
// its run.
void SfxPlayerImpl::FadeTo_(std::weak_ptr<SfxRunControl> weak, std::shared_ptr<std::atomic<bool>> canceled,
                            const QString& eventId, float target, unsigned milliseconds, bool stopAfterFade)
{
    if (std::shared_ptr<SfxRunControl> control = weak.lock(); control && control->Attached()) {
        float volume = control->Volume();
        if (volume == 0.0f)
            volume = kSilence;
        const unsigned steps = milliseconds / kFadeStepMs;
        const double factor =
            steps == 0 ? 1.0
                       : std::exp(std::log(static_cast<double>(std::max(kSilence, target)) / volume) /
                                  static_cast<double>(static_cast<float>(steps)));
        for (unsigned i = 0; i < steps; ++i) {
            while (control->FadeSuspended() && !*canceled)
                QThread::msleep(10);
            if (*canceled) {
                control->End(true);
                return;
            }
            float next = static_cast<float>(factor * volume);
            next = control->Volume() > target ? std::max(kSilence, next) : std::min(target, next);
            volume = next;
            control->SetVolume(volume);
            QThread::msleep(kFadeStepMs);
        }
    }
    if (!stopAfterFade)
        return;
    emit sfxFinished(eventId);
    if (std::shared_ptr<SfxRunControl> control = weak.lock())
        control->End(false);
}

// The stop's work is done for the run that heard it, and for that run alone: it may come
// after the next Play has started another run, which the stop was not meant for.
void SfxPlayerImpl::StartStop_(const std::shared_ptr<SfxRunControl>& control,
                               const std::shared_ptr<sfx::SfxDto>& request, bool isUrgent)
{
    const QString path = QString::fromStdString(request->effectPath());
    const QString eventId = QString::fromStdString(request->eventId());
    const unsigned fadeOut = request->fadeOut();
    Submit_(*stopPool_, [this, weak = std::weak_ptr<SfxRunControl>(control), path, eventId, fadeOut, isUrgent] {
        const std::shared_ptr<SfxRunControl> run = weak.lock();
        if (isUrgent) {
            qInfo().noquote() << "Urgently cancelling sound effect with path:" << path;
            if (run) {
                run->CancelFade();
                run->End(true);
            }
        } else {
            qInfo().noquote() << "Cancelling sound effect with path:" << path;
            if (run)
                StartFade_(run, eventId, 0.0f, fadeOut, true);
        }
    });
}

void SfxPlayerImpl::Stop(bool isUrgent)
{
    ++stops_;
    emit cancelSfx(isUrgent);
}

void SfxPlayerImpl::Stop()
{
    Stop(false);
}

void SfxPlayerImpl::SetOutputDevice(const wchar_t*)
{
    if (QMediaDevices::audioOutputs().isEmpty())
        throw SfxException("No audio devices found");
}

void SfxPlayerImpl::SetVolume(float volume)
{
    request_->setVolume(volume);
}

float SfxPlayerImpl::Volume()
{
    return request_->volume();
}

void SfxPlayerImpl::SetReverb(float reverb)
{
    request_->setReverb(reverb);
}

void SfxPlayerImpl::SetPan(float pan)
{
    request_->setPan(pan);
}

void SfxPlayerImpl::SetSfxPath(const std::string& path)
{
    request_->setEffectPath(path);
}

void SfxPlayerImpl::ReplaceSfxData(const sfx::SfxDto& sfx)
{
    request_->setName(sfx.name());
    request_->setEventId(sfx.eventId());
    request_->setVolume(sfx.volume());
    request_->setPan(sfx.pan());
    request_->setReverb(sfx.reverb());
    request_->setEffectPath(sfx.effectPath());
    request_->setFadeIn(sfx.fadeIn());
    request_->setFadeOut(sfx.fadeOut());
    request_->setRepeats(sfx.repeats());
    request_->setType(sfx.type());
    request_->setOutputPath(sfx.outputPath());
    request_->setEffectId(sfx.effectId());
    request_->setEffectIdIndex(sfx.effectIdIndex());
}

// Read from the file each time: a file just made has its length only once decoded.
float SfxPlayerImpl::GetDuration()
{
    return file_ ? file_->Duration() : -1.0f;
}

void SfxPlayerImpl::FadeTo(float volume, unsigned milliseconds)
{
    emit fadeRequested(volume, milliseconds, false);
}

bool SfxPlayerImpl::Done()
{
    return runCount_.load() == 0;
}

void SfxPlayerImpl::WaitUntilDone()
{
    while (!Done())
        QThread::msleep(100);
}

bool SfxPlayerImpl::PlaysSameSfx(const sfx::SfxDto& sfx)
{
    return *request_ == sfx;
}

const sfx::SfxDto& SfxPlayerImpl::SfxData() const
{
    return *request_;
}

void SfxPlayerImpl::SetFile(const SfxFileInterface* file)
{
    file_ = file;
    if (file_)
        request_->setEffectPath(file_->Path());
}

void SfxPlayerImpl::SetPosition(double fraction)
{
    const std::lock_guard guard(positionLock_);
    position_ = fraction;
    ++positions_;
    emit jumpToPosition(fraction);
}

void SfxPlayerImpl::Restart()
{
    emit restartRequested();
}

} // namespace vell::audio
