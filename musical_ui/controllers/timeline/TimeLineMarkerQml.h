#pragma once

#include "controllers/timeline/TimeLineItemQml.h"

// What native code uses of TimeLineMarker.qml, a labelled mark on the timeline strip (a
// marker, or a key, tempo or meter label). The timeline's names test finds each one.
namespace vell::qt::time_line_marker {

using namespace time_line_item;

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/TimeLineMarker.qml";

inline constexpr char kLabelText[] = "labelText";
// False: only the diamond shows.
inline constexpr char kVisibleLabel[] = "visibleLabel";
inline constexpr const char* kProperties[] = {
    kViewScale,
    kBasePosition,
    kEditable,
    kSelected,
    kLabelText,
    kVisibleLabel,
};

inline constexpr const char* kSignals[] = {
    kClicked,
    kDoubleClicked,
    kDragged,
};

inline constexpr char kLabel[] = "markerLabel";
inline constexpr char kLabelArea[] = "labelArea";
inline constexpr char kDiamond[] = "diamond";
inline constexpr char kDiamondArea[] = "diamondArea";
inline constexpr char kToolTip[] = "markerToolTip";
inline constexpr const char* kObjectNames[] = {
    kLabel,
    kLabelArea,
    kDiamond,
    kDiamondArea,
    kToolTip,
};

} // namespace vell::qt::time_line_marker
