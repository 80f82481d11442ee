#pragma once

#include <cstdint>

namespace notify {

// The payload of names::editControllerMarkerListSelected: the chosen marker's tick and
// whether the player was playing when it was chosen.
struct MarkerListSelection {
    uint32_t tick;
    bool isPlaying;
};

} // namespace notify
