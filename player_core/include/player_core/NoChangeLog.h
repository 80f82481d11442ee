#pragma once

#include "player_core/InterfaceError.h"

// The show folder holds show data but no change log: "Cannot locate change log file.".
class NoChangeLog : public InterfaceError {
public:
    explicit NoChangeLog(const std::string& message) : InterfaceError(message) {}
};
