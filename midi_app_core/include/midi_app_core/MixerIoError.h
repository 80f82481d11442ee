#pragma once

#include "kit/IoError.h"

#include <string>

// The mixer settings file could not be read or written.
class MixerIoError : public kit::IoError {
public:
    explicit MixerIoError(const std::string& message);
};
