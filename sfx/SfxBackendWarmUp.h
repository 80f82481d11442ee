#pragma once

#include <QThread>

#include <memory>

namespace vell::audio {

// Starts Qt Multimedia's decoder and audio output once per process, on a thread of its
// own: the first decoder of a process starts the media backend and loads its plugins,
// and the first look at the default output connects to the sound server, which together
// take most of a second. Once this has run, the first sound effect starts as quickly as
// any later one. The work is bounded in time, so the thread always ends. The owner may
// live to the process's end, so the application object's end, not this destructor, is
// what waits for a thread still running then.
class SfxBackendWarmUp {
public:
    SfxBackendWarmUp();
    // Waits for the thread.
    ~SfxBackendWarmUp();
    SfxBackendWarmUp(const SfxBackendWarmUp&) = delete;
    SfxBackendWarmUp& operator=(const SfxBackendWarmUp&) = delete;

    // Waits until the backends are started, at most limitMs; true when they are.
    bool Wait(int limitMs);

private:
    static void StartDecoder();
    static void StartOutput();

    std::unique_ptr<QThread> thread_;
};

} // namespace vell::audio
