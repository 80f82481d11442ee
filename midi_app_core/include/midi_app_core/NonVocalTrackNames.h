#pragma once

#include <set>
#include <string>

// The track names that are not sung. A track is vocal unless its name equals one of
// these exactly, case and spaces included.
extern const std::set<std::string> nonVocalTrackNames;
