/*
 * Starts playback at one volume and moves it in equal steps to another, on the worker's thread.
 * Player calls are made under the shared player mutex; player and mutex are kept as pointers and
 * must outlive the worker.
 */
#include "sfx/SfxWorkerVolume.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace vell::audio {

SfxWorkerVolume::SfxWorkerVolume(SfxPlayerInterface& player, std::recursive_timed_mutex& playerMutex,
                                 float fromVolume, float toVolume, int fadeMs)
    : fromVolume_(fromVolume), toVolume_(toVolume), fadeMs_(fadeMs), player_(&player), playerMutex_(&playerMutex)
{
}

SfxWorkerVolume::~SfxWorkerVolume()
{
    // Must happen here: the thread uses this class's Run and members, which are gone when the base
    // destructor runs.
    StopAndJoin();
}

void SfxWorkerVolume::Run()
{
    const float steps = std::ceil(static_cast<float>(fadeMs_) / static_cast<float>(stepMs_));
    if (StopRequested())
        return;
    {
        const std::lock_guard guard(*playerMutex_);
        player_->SetVolume(fromVolume_);
        player_->Play(0.0);
    }
    float volume = fromVolume_;
    for (float step = 0.0f; step < steps; step += 1.0f) {
        // Going from 0.2 to 0.8 in 5 steps adds 0.12 each time; the clamp keeps rounding from
        // leaving 0 to 1.
        volume = std::clamp(volume + (toVolume_ - fromVolume_) / steps, 0.0f, 1.0f);
        if (StopRequested())
            return;
        const std::lock_guard guard(*playerMutex_);
        player_->SetVolume(volume);
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs_));
    }
}

} // namespace vell::audio
