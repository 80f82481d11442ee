/*
 * Stores a track's id and name for the settings built on it.
 */
#include "midi_app_core/TrackSettings.h"

TrackSettings::TrackSettings(uint16_t trackId, const std::string& name) : trackId_(trackId), name_(name) {}
