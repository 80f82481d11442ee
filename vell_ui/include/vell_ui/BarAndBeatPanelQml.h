#pragma once

// What native code uses of a tool window's BarAndBeatPanel.qml. The tool controllers find
// the panel and its combo boxes by object name anywhere below the window; the module's
// names test finds each one.
namespace vell::qt::bar_and_beat_panel {

inline constexpr char kPanel[] = "barAndBeatPanel";

inline constexpr char kInBarInput[] = "inBarInput";
inline constexpr char kOutBarInput[] = "outBarInput";
inline constexpr char kInBeatInput[] = "inBeatInput";
inline constexpr char kOutBeatInput[] = "outBeatInput";
inline constexpr const char* kInputs[] = {
    kInBarInput,
    kOutBarInput,
    kInBeatInput,
    kOutBeatInput,
};

inline constexpr char kBarColumn[] = "barColumn";
inline constexpr char kBeatColumn[] = "beatColumn";
inline constexpr char kMicroshiftColumn[] = "microshiftColumn";
inline constexpr const char* kColumns[] = {
    kBarColumn,
    kBeatColumn,
    kMicroshiftColumn,
};

// Properties of each combo box.
inline constexpr char kModel[] = "model";
inline constexpr char kCurrentIndex[] = "currentIndex";
inline constexpr char kDisplayText[] = "displayText";
inline constexpr const char* kInputProperties[] = {
    kModel,
    kCurrentIndex,
    kDisplayText,
};

inline constexpr char kInBeatInputUpdateRequest[] = "inBeatInputUpdateRequest(QVariant)";
inline constexpr char kOutBeatInputUpdateRequest[] = "outBeatInputUpdateRequest(QVariant)";
inline constexpr const char* kSignals[] = {
    kInBeatInputUpdateRequest,
    kOutBeatInputUpdateRequest,
};

} // namespace vell::qt::bar_and_beat_panel
