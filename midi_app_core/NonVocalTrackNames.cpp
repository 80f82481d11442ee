/*
 * A fixed set of track names; lookups match exactly, including case.
 */
#include "midi_app_core/NonVocalTrackNames.h"

const std::set<std::string> nonVocalTrackNames = {"Piano", "Piano/Conductor", "Guitar", "Bass", "Drum Kit", "Drums"};
