#pragma once

#include <stdexcept>
#include <string>

// Raised by a player when a recovery reset would run past the end of the song;
// the output then gives up recovering at once.
class RecoveryReachedEndOfSong : public std::runtime_error {
public:
    explicit RecoveryReachedEndOfSong(const std::string& text) : std::runtime_error(text) {}
};
