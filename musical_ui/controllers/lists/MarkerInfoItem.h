#pragma once

#include <QMetaType>

#include <cstdint>
#include <string>

namespace CL {
class Marker;
}

namespace vell::qt {

// A row of the marker list. It travels in signals to the timeline and the main window,
// which find the same marker by name and tick; the location is for display only.
struct MarkerInfoItem {
    std::string name;
    // The bar and beat of the tick as the player writes it; empty when built from the
    // marker alone.
    std::string location;
    uint32_t tick = 0;
};

// Name and tick of the marker, without a location.
MarkerInfoItem MakeMarkerInfoItem(const CL::Marker& marker);

} // namespace vell::qt

Q_DECLARE_METATYPE(vell::qt::MarkerInfoItem)
