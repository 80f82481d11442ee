#pragma once

#include "sfx/SfxDto.h"
#include "sfx/SfxPlayerInterface.h"
#include "sfx/SfxWorker.h"

#include <memory>
#include <mutex>

// One player of the index-based manager, which can fade it in on a worker thread.
// Every call into the player holds playerMutex_; starting, stopping and joining the
// worker hold workerMutex_, always taken first, and a running worker is ended
// before playerMutex_ is taken.
class ManagedSfxPlayer {
public:
    explicit ManagedSfxPlayer(std::unique_ptr<vell::audio::SfxPlayerInterface> player);
    ManagedSfxPlayer(const ManagedSfxPlayer&) = delete;
    ManagedSfxPlayer& operator=(const ManagedSfxPlayer&) = delete;
    // Ends the worker first.
    ~ManagedSfxPlayer();

    // A fade time of 0 plays at once; any other fades in from the player's volume.
    void Play(int fadeMs);
    // At once, at the full volume, unless the player is done.
    void Stop();
    // Lets a fade-in finish, then waits for the player.
    void WaitUntilDone();
    bool PlaysSameSfx(const vell::audio::sfx::SfxDto& sfx);
    const vell::audio::sfx::SfxDto& SfxData() const;
    void SetOutputDevice(const wchar_t* deviceId);

private:
    void EndWorker_();

    std::recursive_timed_mutex workerMutex_;
    mutable std::recursive_timed_mutex playerMutex_;
    std::unique_ptr<vell::audio::SfxPlayerInterface> player_;
    float volume_ = 1.0f;
    std::unique_ptr<vell::audio::SfxWorker> worker_;
};
