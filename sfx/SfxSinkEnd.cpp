/*
 * Turns the sink's states into the end of an event loop. Idle with nothing left to read arms a
 * single-shot timer, active disarms it, and other states quit directly.
 */
#include "SfxSinkEnd.h"

#include <QEventLoop>

#include <utility>

namespace vell::audio {

namespace {

// Beyond the queued sound's length: the server's own latency.
constexpr int kPlayedMarginMs = 20;

} // namespace

SfxSinkEnd::SfxSinkEnd(QEventLoop& loop, std::function<bool()> moreToRead, std::function<int()> queuedMs)
    : loop_(loop), moreToRead_(std::move(moreToRead)), queuedMs_(std::move(queuedMs))
{
    played_.setSingleShot(true);
    QObject::connect(&played_, &QTimer::timeout, &loop_, &QEventLoop::quit);
}

void SfxSinkEnd::OnState(QAudio::State state)
{
    switch (state) {
    case QAudio::ActiveState:
        active_ = true;
        played_.stop();
        break;
    case QAudio::IdleState:
        // With 180 ms queued the loop quits 200 ms from now; a repeated idle report restarts the
        // wait.
        if (!moreToRead_())
            played_.start(queuedMs_() + kPlayedMarginMs);
        break;
    default:
        loop_.quit();
        break;
    }
}

} // namespace vell::audio
