#pragma once

#include "player_core/InterfaceError.h"

// The show folder holds no show data: "Cannot locate showdata file".
class NoShowData : public InterfaceError {
public:
    explicit NoShowData(const std::string& message) : InterfaceError(message) {}
};
