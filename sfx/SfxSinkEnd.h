#pragma once

#include <QAudio>
#include <QTimer>

#include <functional>

class QEventLoop;

namespace vell::audio {

// Ends a run's event loop once its sink's sound is over, from the states the sink reports.
// A sink turns idle when its stream has given its last bytes, and also when the stream ran
// dry in the sound server (an underrun, on a busy machine), which it reports from the
// server's own thread: that report can come after the sink has read on and turned active
// again, and it is no end while the stream has more to read. At the end the loop goes on
// until the sound still queued in the server has been played; a stopped or suspended sink
// ends it at once. Made, and told the states, on the run's thread.
class SfxSinkEnd {
public:
    // moreToRead: whether the stream has more for the sink. queuedMs: how long the sound
    // that the sink has handed to the server and that has not been played yet lasts.
    SfxSinkEnd(QEventLoop& loop, std::function<bool()> moreToRead, std::function<int()> queuedMs);
    SfxSinkEnd(const SfxSinkEnd&) = delete;
    SfxSinkEnd& operator=(const SfxSinkEnd&) = delete;

    void OnState(QAudio::State state);
    // Whether the sink has been active.
    bool Active() const { return active_; }

private:
    QEventLoop& loop_;
    std::function<bool()> moreToRead_;
    std::function<int()> queuedMs_;
    QTimer played_;
    bool active_ = false;
};

} // namespace vell::audio
