/*
 * Lets other threads steer a run without touching its sink. Volume and ending are stored in
 * atomics, then posted as queued calls through the context object. The mutex guards the three
 * pointers and the current fade flag.
 */
#include "SfxRunControl.h"

#include <QAudioSink>
#include <QEventLoop>
#include <QMetaObject>

namespace vell::audio {

void SfxRunControl::Attach(QObject* context, QAudioSink* sink, QEventLoop* loop, float volume)
{
    std::lock_guard<std::mutex> guard(lock_);
    context_ = context;
    sink_ = sink;
    loop_ = loop;
    volume_ = volume;
}

void SfxRunControl::Detach()
{
    std::lock_guard<std::mutex> guard(lock_);
    context_ = nullptr;
    sink_ = nullptr;
    loop_ = nullptr;
    // A fade still holding this flag learns here that its run is over.
    if (fade_)
        *fade_ = true;
}

bool SfxRunControl::Attached() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return context_ != nullptr;
}

void SfxRunControl::SetVolume(float volume)
{
    volume_ = volume;
    Post_(volume, false);
}

void SfxRunControl::End(bool silence)
{
    // Set before posting, since without a context the post is dropped and the flag alone carries
    // the request.
    ending_ = true;
    if (silence)
        volume_ = 0.0f;
    // A negative volume tells the posted call to leave the sink's volume as it is.
    Post_(silence ? 0.0f : -1.0f, true);
}

// The context is destroyed on the run's thread under this lock, and destroying it
// drops its pending posts, so a posted call never meets a freed sink.
void SfxRunControl::Post_(float volume, bool end)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (!context_)
        return;
    QAudioSink* sink = sink_;
    QEventLoop* loop = loop_;
    QMetaObject::invokeMethod(
        context_,
        [sink, loop, volume, end] {
            if (volume >= 0.0f)
                sink->setVolume(volume);
            if (end)
                loop->quit();
        },
        Qt::QueuedConnection);
}

// The old flag is set before it is replaced, so at most one fade is uncanceled. Shared ownership
// keeps a replaced flag readable by its fade.
std::shared_ptr<std::atomic<bool>> SfxRunControl::StartFade()
{
    std::lock_guard<std::mutex> guard(lock_);
    if (fade_)
        *fade_ = true;
    fade_ = std::make_shared<std::atomic<bool>>(false);
    return fade_;
}

void SfxRunControl::CancelFade()
{
    std::lock_guard<std::mutex> guard(lock_);
    if (fade_)
        *fade_ = true;
}

} // namespace vell::audio
