/*
 * Looks up a region type's hex colour in a constant table.
 */
#include "controllers/timeline/EventRegionColors.h"

namespace vell::qt {

// Initialised at run time, so static initialisers in other source files must not rely on it.
const std::map<int, std::string> EventRegionColors = {
    {kCutRegion, "#DC143C"},        {kSkipRegion, "#6e3493"},       {kRepeatRegion, "#DAA520"},
    {kVampRegion, "#00BFFF"},       {kTempoScaleRegion, "#0d6d97"}, {kTranspositionRegion, "#FFFF00"},
    {kClickRegion, "#3da893"},
};

std::string RegionColor(int regionType)
{
    // find lets a type outside the table, such as 7, reach the grey fallback.
    const auto found = EventRegionColors.find(regionType);
    return found == EventRegionColors.end() ? "#cccccc" : found->second;
}

} // namespace vell::qt
