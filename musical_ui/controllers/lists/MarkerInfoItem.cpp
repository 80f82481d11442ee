/*
 * Copies a marker's name and absolute tick, which are the fields the row lookup compares.
 */
#include "controllers/lists/MarkerInfoItem.h"

#include "vell_core/Marker.h"

namespace vell::qt {

MarkerInfoItem MakeMarkerInfoItem(const CL::Marker& marker)
{
    return MarkerInfoItem{marker.value(), std::string(), marker.abs_time()};
}

} // namespace vell::qt
