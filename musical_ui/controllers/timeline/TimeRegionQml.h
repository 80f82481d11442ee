#pragma once

#include "controllers/timeline/TimeLineItemQml.h"

// What native code uses of TimeRegion.qml, an event with a length on the timeline strip.
// The timeline's names test finds each one.
namespace vell::qt::time_region {

using namespace time_line_item;

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/TimeRegion.qml";

inline constexpr char kBaseColor[] = "baseColor";
inline constexpr char kBaseWidth[] = "baseWidth";
inline constexpr const char* kProperties[] = {
    kViewScale,
    kBasePosition,
    kEditable,
    kSelected,
    kBaseColor,
    kBaseWidth,
};

// A region reports its range and which edge was dragged, if any.
inline constexpr char kRegionDragged[] = "dragged(int,int,bool,bool)";
// From the controller: the position and zoom that also re-place the right handle.
inline constexpr char kBasePositionSet[] = "basePositionSet(int)";
inline constexpr char kViewScaleSet[] = "viewScaleSet(double)";
inline constexpr const char* kSignals[] = {
    kClicked,
    kDoubleClicked,
    kRegionDragged,
    kBasePositionSet,
    kViewScaleSet,
};

inline constexpr char kBody[] = "regionBody";
inline constexpr char kLeftHandle[] = "leftHandle";
inline constexpr char kRightHandle[] = "rightHandle";
inline constexpr const char* kObjectNames[] = {
    kBody,
    kLeftHandle,
    kRightHandle,
    kSelectionOutline,
};

} // namespace vell::qt::time_region
