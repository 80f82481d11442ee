/*
 * Passes its message to MixerIoError, whose handlers therefore catch this too.
 */
#include "midi_app_core/MixerInvalidFileError.h"

MixerInvalidFileError::MixerInvalidFileError(const std::string& message) : MixerIoError(message) {}
