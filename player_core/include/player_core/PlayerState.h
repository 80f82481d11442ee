#pragma once

#include <cstdint>

// What a player is doing; single bits.
enum class PlayerState : uint8_t {
    Stopped = 1, // initial; after a stop and at the end of a song
    Playing = 2,
    Paused = 4, // also while a caesura holds playback
    Faded = 8,  // faded out while the transport still runs
};
