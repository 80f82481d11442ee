#pragma once

#include "midi_app_core/MixerIoError.h"

#include <string>

// The mixer settings file was read but does not hold what it must.
class MixerInvalidFileError : public MixerIoError {
public:
    explicit MixerInvalidFileError(const std::string& message);
};
