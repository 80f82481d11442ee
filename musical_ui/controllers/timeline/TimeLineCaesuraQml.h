#pragma once

#include "controllers/timeline/TimeLineItemQml.h"

// What native code uses of TimeLineCaesura.qml, a caesura on the timeline strip. The
// timeline's names test finds each one.
namespace vell::qt::time_line_caesura {

using namespace time_line_item;

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/TimeLineCaesura.qml";

inline constexpr const char* kProperties[] = {
    kViewScale,
    kBasePosition,
    kEditable,
    kSelected,
};

inline constexpr const char* kSignals[] = {
    kClicked,
    kDoubleClicked,
    kDragged,
};

inline constexpr char kArea[] = "caesuraArea";
inline constexpr char kImage[] = "caesuraImage";
inline constexpr const char* kObjectNames[] = {
    kArea,
    kImage,
    kSelectionOutline,
};

} // namespace vell::qt::time_line_caesura
