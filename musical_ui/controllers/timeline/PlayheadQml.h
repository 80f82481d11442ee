#pragma once

// What native code uses of Playhead.qml (the timeline's "playheadItem"). The timeline's
// names test finds each one.
namespace vell::qt::playhead {

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/Playhead.qml";

// The tick the line stands at, in base units of 25 ticks, and the zoom.
inline constexpr char kBasePos[] = "basePos";
inline constexpr char kViewScale[] = "viewScale";
inline constexpr const char* kProperties[] = {
    kBasePos,
    kViewScale,
};

inline constexpr char kLine[] = "playheadLine";
inline constexpr const char* kObjectNames[] = {
    kLine,
};

} // namespace vell::qt::playhead
