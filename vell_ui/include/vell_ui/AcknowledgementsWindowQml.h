#pragma once

// What native code uses of AcknowledgementsWindow.qml. The module's names test finds each one.
namespace vell::qt::acknowledgements_window {

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/vell_ui/qml/AcknowledgementsWindow.qml";

inline constexpr char kAcknowledgementText[] = "acknowledgementText";
inline constexpr const char* kProperties[] = {
    kAcknowledgementText,
};

} // namespace vell::qt::acknowledgements_window
