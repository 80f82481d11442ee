#pragma once

#include <map>
#include <string>

namespace vell::qt {

// The kinds of event the timeline strip draws as coloured regions.
enum RegionType {
    kCutRegion = 0,
    kSkipRegion = 1,
    kRepeatRegion = 2,
    kVampRegion = 3,
    kTempoScaleRegion = 4,
    kTranspositionRegion = 5,
    kClickRegion = 6,
};

// The colour of each region type, built once when the program starts.
extern const std::map<int, std::string> EventRegionColors;

// The colour of a region type; "#cccccc" for a type without one.
std::string RegionColor(int regionType);

} // namespace vell::qt
