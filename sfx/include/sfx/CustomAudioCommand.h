#pragma once

namespace vell::audio {

// What the caller of a user-audio request wants done; the library only carries it.
enum class CustomAudioCommand : int {
    Play = 0,
    Stop = 1,
};

} // namespace vell::audio
