#pragma once

#include <cstdint>
#include <string>

namespace vell::qt {

// One row of the song list. State: 0 play when cued, 1 attacca, 2 skip the song.
struct SongListItem {
    std::string songNumber;
    std::string songName;
    uint8_t attaccaState = 0;
};

} // namespace vell::qt
