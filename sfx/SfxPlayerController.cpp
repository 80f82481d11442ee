/*
 * Offers the process-wide SfxPlayerControllerImpl to callers who must be able to go on without
 * one. The constructors fetch it and log a failure instead of throwing; after that each call tests
 * the pointer and either forwards or does nothing, answering 0, false, null or an empty optional.
 * Exceptions from forwarded calls are not caught here: most calls that take a player id throw
 * std::out_of_range when no such player exists.
 */
#include "sfx/SfxPlayerController.h"

#include "sfx/SfxPlayerControllerImpl.h"

#include <QDebug>

namespace vell::audio {

SfxPlayerController::SfxPlayerController()
{
    // instance() takes a reference to a unique_ptr, so even "no repository" needs a variable. If
    // this call is the one that makes the controller, it is made without a repository.
    std::unique_ptr<SfxRepository> none;
    try {
        controller_ = &SfxPlayerControllerImpl::instance(none);
    } catch (const std::exception& e) {
        qWarning().noquote() << "No sound effect player controller:" << e.what();
    }
}

// The repository is moved out of the caller's pointer only if this call makes the controller; if
// one exists already, the pointer is left as it was.
SfxPlayerController::SfxPlayerController(std::unique_ptr<SfxRepository>& repository)
{
    try {
        controller_ = &SfxPlayerControllerImpl::instance(repository);
    } catch (const std::exception& e) {
        qWarning().noquote() << "No sound effect player controller:" << e.what();
    }
}

void SfxPlayerController::play(const CustomAudioParameters& parameters)
{
    if (controller_)
        controller_->play(parameters);
}

// Player ids start at 1, so 0 can stand for "nothing started". When several players match the name
// or event id, all start and the id of the last one started is returned.
uint64_t SfxPlayerController::play(const std::string& eventId)
{
    return controller_ ? controller_->play(eventId) : 0;
}

bool SfxPlayerController::play(uint64_t id)
{
    return controller_ && controller_->play(id);
}

void SfxPlayerController::stop(bool isUrgent)
{
    if (controller_)
        controller_->stop(isUrgent);
}

void SfxPlayerController::stop(const CustomAudioParameters& parameters)
{
    if (controller_)
        controller_->stop(parameters);
}

// Stops every player whose name or event id matches. Only when none does is the text read as a
// player id, so "42" then stops player 42.
void SfxPlayerController::stop(const std::string& eventId)
{
    if (controller_)
        controller_->stop(eventId);
}

void SfxPlayerController::stop(uint64_t id)
{
    if (controller_)
        controller_->stop(id);
}

void SfxPlayerController::stop()
{
    if (controller_)
        controller_->stop();
}

float SfxPlayerController::GetDuration(uint64_t id)
{
    return controller_ ? controller_->GetDuration(id) : 0.0f;
}

void SfxPlayerController::SetOutputDevice(uint64_t id, const wchar_t* deviceId)
{
    if (controller_)
        controller_->SetOutputDevice(id, deviceId);
}

void SfxPlayerController::SetVolume(uint64_t id, float volume)
{
    if (controller_)
        controller_->SetVolume(id, volume);
}

float SfxPlayerController::Volume(uint64_t id)
{
    return controller_ ? controller_->Volume(id) : 0.0f;
}

void SfxPlayerController::SetReverb(uint64_t id, float reverb)
{
    if (controller_)
        controller_->SetReverb(id, reverb);
}

void SfxPlayerController::SetPan(uint64_t id, float pan)
{
    if (controller_)
        controller_->SetPan(id, pan);
}

void SfxPlayerController::SetSfxPath(uint64_t id, const std::string& path)
{
    if (controller_)
        controller_->SetSfxPath(id, path);
}

bool SfxPlayerController::Done(uint64_t id)
{
    return controller_ && controller_->Done(id);
}

void SfxPlayerController::WaitUntilDone(uint64_t id)
{
    if (controller_)
        controller_->WaitUntilDone(id);
}

bool SfxPlayerController::PlaysSameSfx(uint64_t id, const sfx::SfxDto& sfx)
{
    return controller_ && controller_->PlaysSameSfx(id, sfx);
}

std::optional<const sfx::SfxDto*> SfxPlayerController::SfxData(uint64_t id)
{
    return controller_ ? controller_->SfxData(id) : std::nullopt;
}

// Empty when no player has this event id, whereas the overload by number throws for an unknown id.
std::optional<SfxPlayerInterface*> SfxPlayerController::GetPlayer(const std::string& eventId)
{
    return controller_ ? controller_->GetPlayer(eventId) : std::nullopt;
}

std::optional<SfxPlayerInterface*> SfxPlayerController::GetPlayer(uint64_t id)
{
    return controller_ ? controller_->GetPlayer(id) : std::nullopt;
}

void SfxPlayerController::PreloadFile(const std::string& path)
{
    if (controller_)
        controller_->PreloadFile(path);
}

// The controller cuts the time to whole milliseconds: 250.9 becomes 250.
void SfxPlayerController::FadeTo(std::string eventId, float volume, float milliseconds)
{
    if (controller_)
        controller_->FadeTo(eventId, volume, milliseconds);
}

std::shared_ptr<vell::sfx::ActiveAudioListModel> SfxPlayerController::getActiveAudioList()
{
    return controller_ ? controller_->getActiveAudioList() : nullptr;
}

// An unknown id is ignored here rather than throwing.
void SfxPlayerController::SetPosition(uint64_t id, double fraction)
{
    if (controller_)
        controller_->SetPosition(id, fraction);
}

} // namespace vell::audio
