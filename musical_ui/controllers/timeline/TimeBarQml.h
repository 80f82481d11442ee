#pragma once

// What native code uses of TimeBar.qml, one bar or beat line of the timeline strip. The
// timeline's names test finds each one.
namespace vell::qt::time_bar {

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/TimeBar.qml";

inline constexpr char kBarLabel[] = "barLabel";
inline constexpr char kBasePos[] = "basePos";
inline constexpr char kViewScale[] = "viewScale";
inline constexpr char kIsBar[] = "isBar";
inline constexpr char kIsEndBar[] = "isEndBar";
inline constexpr char kShowLabel[] = "showLabel";
inline constexpr const char* kProperties[] = {
    kBarLabel,
    kBasePos,
    kViewScale,
    kIsBar,
    kIsEndBar,
    kShowLabel,
};

// QML functions, by method signature.
inline constexpr char kFadeOutMethod[] = "fadeOutMethod()";
inline constexpr char kFadeInMethod[] = "fadeInMethod()";
inline constexpr const char* kFunctions[] = {
    kFadeOutMethod,
    kFadeInMethod,
};

inline constexpr char kLine[] = "barLine";
inline constexpr char kEndBarLine[] = "endBarLine";
inline constexpr char kLabel[] = "barLabelText";
inline constexpr const char* kObjectNames[] = {
    kLine,
    kEndBarLine,
    kLabel,
};

} // namespace vell::qt::time_bar
