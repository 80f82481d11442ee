#pragma once

#include "player_core/InterfaceError.h"

// A bar string that the song does not have.
class NoBarStr : public InterfaceError {
public:
    explicit NoBarStr(const std::string& message) : InterfaceError(message) {}
};
