#pragma once

#include <QPointer>

#include <atomic>
#include <memory>
#include <mutex>

class QAudioSink;
class QEventLoop;
class QObject;

namespace vell::audio {

// What other threads reach of one playback: the sink's volume as last set, the
// fade in progress and the end of the run. A sink belongs to the run's thread, so
// volume changes and the end are posted to a context object living there; once
// the run has let go of its sink, posts do nothing.
class SfxRunControl {
public:
    // On the run's thread, once the sink and its loop exist.
    void Attach(QObject* context, QAudioSink* sink, QEventLoop* loop, float volume);
    // On the run's thread, before context, sink and loop go.
    void Detach();
    bool Attached() const;

    float Volume() const { return volume_.load(); }
    void SetVolume(float volume);
    // Ends the run, silenced at once or as it is. Also before Attach: the run
    // then never starts its sink.
    void End(bool silence);
    bool Ending() const { return ending_.load(); }

    // Cancels the fade in progress and makes the new one current; the fade reads
    // the flag it is given to learn that it was canceled.
    std::shared_ptr<std::atomic<bool>> StartFade();
    void CancelFade();
    void SetFadeSuspended(bool suspended) { fadeSuspended_ = suspended; }
    bool FadeSuspended() const { return fadeSuspended_.load(); }

private:
    void Post_(float volume, bool end);

    mutable std::mutex lock_;
    QObject* context_ = nullptr;
    QAudioSink* sink_ = nullptr;
    QEventLoop* loop_ = nullptr;
    std::shared_ptr<std::atomic<bool>> fade_;
    std::atomic<float> volume_{0.0f};
    std::atomic<bool> ending_{false};
    std::atomic<bool> fadeSuspended_{false};
};

} // namespace vell::audio
