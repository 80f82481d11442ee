/*
 * Passes its message to kit::IoError, whose handlers therefore catch this too.
 */
#include "midi_app_core/MixerIoError.h"

MixerIoError::MixerIoError(const std::string& message) : kit::IoError(message) {}
