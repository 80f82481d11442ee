#pragma once

#include "sfx/SfxPlayerInterface.h"
#include "sfx/SfxWorker.h"

#include <mutex>

namespace vell::audio {

// Fades a player in: sets the start volume, plays, then raises the volume in equal
// 20 ms steps to the end volume. Every call into the player holds the player's lock,
// the step's sleep included, so whoever takes that lock waits at most one step.
class SfxWorkerVolume : public SfxWorker {
public:
    SfxWorkerVolume(SfxPlayerInterface& player, std::recursive_timed_mutex& playerMutex, float fromVolume,
                    float toVolume, int fadeMs);
    ~SfxWorkerVolume() override;

protected:
    void Run() override;

private:
    int stepMs_ = 20;
    float fromVolume_;
    float toVolume_;
    int fadeMs_;
    SfxPlayerInterface* player_;
    std::recursive_timed_mutex* playerMutex_;
};

} // namespace vell::audio
