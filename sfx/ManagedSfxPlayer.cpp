#include "sfx/ManagedSfxPlayer.h"

#include "sfx/SfxWorkerVolume.h"

#include <stdexcept>

ManagedSfxPlayer::ManagedSfxPlayer(std::unique_ptr<vell::audio::SfxPlayerInterface> player)
    : player_(std::move(player))
{
    if (!player_)
        throw std::invalid_argument("A managed sound effect player needs a player");
}

ManagedSfxPlayer::~ManagedSfxPlayer()
{
    const std::lock_guard workerGuard(workerMutex_);
    EndWorker_();
    worker_.reset();
}

void ManagedSfxPlayer::EndWorker_()
{
    if (worker_ && worker_->Joinable()) {
        worker_->RequestStop();
        worker_->Join();
    }
}

void ManagedSfxPlayer::Play(int fadeMs)
{
    const std::lock_guard workerGuard(workerMutex_);
    EndWorker_();
    const std::lock_guard playerGuard(playerMutex_);
    if (fadeMs != 0 && volume_ != 0.0f) {
        worker_ =
            std::make_unique<vell::audio::SfxWorkerVolume>(*player_, playerMutex_, player_->Volume(), volume_, fadeMs);
        worker_->Start();
    } else {
        player_->Play(0.0);
    }
}

void ManagedSfxPlayer::Stop()
{
    const std::lock_guard workerGuard(workerMutex_);
    EndWorker_();
    const std::lock_guard playerGuard(playerMutex_);
    if (!player_->Done()) {
        player_->SetVolume(volume_);
        player_->Stop();
    }
}

void ManagedSfxPlayer::WaitUntilDone()
{
    {
        const std::lock_guard workerGuard(workerMutex_);
        if (worker_)
            worker_->Join();
    }
    const std::lock_guard playerGuard(playerMutex_);
    player_->WaitUntilDone();
}

bool ManagedSfxPlayer::PlaysSameSfx(const vell::audio::sfx::SfxDto& sfx)
{
    const std::lock_guard playerGuard(playerMutex_);
    return player_->PlaysSameSfx(sfx);
}

const vell::audio::sfx::SfxDto& ManagedSfxPlayer::SfxData() const
{
    const std::lock_guard playerGuard(playerMutex_);
    return player_->SfxData();
}

void ManagedSfxPlayer::SetOutputDevice(const wchar_t* deviceId)
{
    const std::lock_guard playerGuard(playerMutex_);
    player_->SetOutputDevice(deviceId);
}
