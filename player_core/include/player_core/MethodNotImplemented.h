#pragma once

#include "player_core/InterfaceError.h"

// An operation that only a product class provides.
class MethodNotImplemented : public InterfaceError {
public:
    explicit MethodNotImplemented(const std::string& message) : InterfaceError(message) {}
};
