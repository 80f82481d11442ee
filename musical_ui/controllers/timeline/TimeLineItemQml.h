#pragma once

// What the event items of the timeline strip (TimeRegion, TimeLineCaesura, TimeLineMarker,
// TimeLineGlyph) have in common, as native code uses it: each item's header lists these
// with its own names.
namespace vell::qt::time_line_item {

inline constexpr char kViewScale[] = "viewScale";
inline constexpr char kBasePosition[] = "basePosition";
inline constexpr char kEditable[] = "editable";
inline constexpr char kSelected[] = "selected";

inline constexpr char kClicked[] = "clicked()";
inline constexpr char kDoubleClicked[] = "doubleClicked()";
// Caesuras, markers and glyphs report the range they were moved to.
inline constexpr char kDragged[] = "dragged(int,int)";

inline constexpr char kSelectionOutline[] = "selectionOutline";

} // namespace vell::qt::time_line_item
