#pragma once

#include "sfx/AudioPath.h"

#include <map>

namespace vell::audio {

// Numbers audio paths from 1000 on, never reusing an id, and turns a path id back
// into its device's id. A copy goes on numbering from where its original was.
class AudioPathManager {
public:
    AudioPathManager() = default;
    AudioPathManager(const AudioPathManager&) = default;
    AudioPathManager& operator=(const AudioPathManager&) = default;
    // The source is left without paths; the numbering goes on in both.
    AudioPathManager(AudioPathManager&& other) noexcept;
    AudioPathManager& operator=(AudioPathManager&& other) noexcept;

    int AddPath(const AudioPath& path);
    // Throws std::runtime_error "Path Id not found." for an id without a path. The
    // id lives as long as the process.
    const wchar_t* GetDeviceIdFromPathId(int pathId) const;

private:
    std::map<int, AudioPath> paths_;
    int nextPathId_ = 1000;
};

} // namespace vell::audio
