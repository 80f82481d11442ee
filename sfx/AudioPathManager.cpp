#include "sfx/AudioPathManager.h"

#include <stdexcept>
#include <utility>

namespace vell::audio {

AudioPathManager::AudioPathManager(AudioPathManager&& other) noexcept
    : paths_(std::exchange(other.paths_, {})), nextPathId_(other.nextPathId_)
{
}

AudioPathManager& AudioPathManager::operator=(AudioPathManager&& other) noexcept
{
    paths_ = std::exchange(other.paths_, {});
    nextPathId_ = other.nextPathId_;
    return *this;
}

int AudioPathManager::AddPath(const AudioPath& path)
{
    const int id = nextPathId_++;
    paths_.emplace(id, path);
    return id;
}

const wchar_t* AudioPathManager::GetDeviceIdFromPathId(int pathId) const
{
    const auto found = paths_.find(pathId);
    if (found == paths_.end())
        throw std::runtime_error("Path Id not found.");
    return found->second.OutputAudioDevice().deviceId;
}

} // namespace vell::audio
