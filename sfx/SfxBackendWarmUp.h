#pragma once

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace vell::audio {

// Starts Qt Multimedia's decoder and audio output once per process, on a thread of its
// own: the first decoder of a process starts the media backend and loads its plugins,
// and the first look at the default output connects to the sound server, which together
// take most of a second. Once this has run, the first sound effect starts as quickly as
// any later one. Nothing waits for it on the thread that plays: a decoder is made, and a
// run opens its output, once the backends have started. The owner may live to the
// process's end, so the end of each application object, not this destructor, is what
// waits for a thread still running then, and only for a while: a sound server that
// never answers must not hold the program's end.
class SfxBackendWarmUp {
public:
    SfxBackendWarmUp();
    // Waits for the thread.
    ~SfxBackendWarmUp();
    SfxBackendWarmUp(const SfxBackendWarmUp&) = delete;
    SfxBackendWarmUp& operator=(const SfxBackendWarmUp&) = delete;

    // Whether the backends of this process are still being started.
    static bool Starting();
    // Calls then on the context's thread once the backends have started: at once when
    // they are not being started, else through the context's event loop (not at all
    // once the context is gone).
    static void AfterStart(QObject* context, std::function<void()> then);

private:
    static void StartDecoder();
    static void StartOutput();

    std::shared_ptr<QThread> thread_;
};

} // namespace vell::audio
