#pragma once

#include "controllers/timeline/TimeLineItemQml.h"

// What native code uses of TimeLineGlyph.qml, an OSC event on the timeline strip. The
// timeline's names test finds each one.
namespace vell::qt::time_line_glyph {

using namespace time_line_item;

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/TimeLineGlyph.qml";

inline constexpr char kGlyphPath[] = "glyphPath";
// False: drawn dimmed, and a double-click does nothing.
inline constexpr char kEnableOsc[] = "enableOsc";
inline constexpr const char* kProperties[] = {
    kViewScale,
    kBasePosition,
    kEditable,
    kSelected,
    kGlyphPath,
    kEnableOsc,
};

inline constexpr const char* kSignals[] = {
    kClicked,
    kDoubleClicked,
    kDragged,
};

inline constexpr char kImage[] = "glyphImage";
inline constexpr char kArea[] = "glyphArea";
inline constexpr const char* kObjectNames[] = {
    kImage,
    kArea,
    kSelectionOutline,
};

} // namespace vell::qt::time_line_glyph
