#pragma once

// What native code uses of MidiManager.qml. The window's names test finds each one.
namespace vell::qt::midi_manager {

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/MidiManager.qml";

inline constexpr char kSourceModel[] = "sourceModel";
inline constexpr char kSourceIndex[] = "sourceIndex";
inline constexpr char kSourceStatus[] = "sourceStatus";
inline constexpr char kCommandColumnObject[] = "commandColumnObject";
inline constexpr char kShowMscOptions[] = "showMSCOptions";
inline constexpr const char* kProperties[] = {
    kSourceModel,
    kSourceIndex,
    kSourceStatus,
    kCommandColumnObject,
    kShowMscOptions,
};

inline constexpr char kSourceSelected[] = "sourceSelected(int)";
inline constexpr const char* kSignals[] = {
    kSourceSelected,
};

} // namespace vell::qt::midi_manager
