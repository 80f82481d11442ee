#pragma once

#include "sfx/EncryptedVorbisFile.h"
#include "sfx/SfxDto.h"
#include "sfx/SfxPlayerImpl.h"

#include <QThreadPool>

#include <atomic>
#include <memory>
#include <string>

namespace sfx_test {

// A shipped effect of the generated catalogue ("effects/beep.sfx" ...).
std::string EffectPath(const std::string& relative);

// One player over one shipped effect, with its own pools, counting what it reports.
// The file is made with the rig, so a first Play meets a file still decoding.
class PlayerRig {
public:
    explicit PlayerRig(const vell::audio::sfx::SfxDto& request);
    ~PlayerRig();

    vell::audio::SfxPlayerImpl& Player() { return *player_; }
    // The pool on which the player's stops do their work.
    QThreadPool& StopPool() { return *stopPool_; }
    int Finished() const { return finished_.load(); }
    int Progress() const { return progress_.load(); }
    // Runs the event loop until the player is Done or ten seconds have passed.
    bool WaitDone();
    // Runs the event loop until the player has reported progress more than
    // reports times or ten seconds have passed.
    bool WaitProgress(int reports = 0);

    // A request for a shipped effect, with the effect id as the event id.
    static vell::audio::sfx::SfxDto::SfxDtoBuilder Request(const std::string& effect);

private:
    std::shared_ptr<QThreadPool> playbackPool_;
    std::shared_ptr<QThreadPool> stopPool_;
    std::unique_ptr<vell::audio::EncryptedVorbisFile> file_;
    std::unique_ptr<vell::audio::SfxPlayerImpl> player_;
    std::atomic<int> finished_{0};
    std::atomic<int> progress_{0};
};

} // namespace sfx_test
