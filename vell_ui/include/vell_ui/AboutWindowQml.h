#pragma once

// What native code uses of AboutWindow.qml. The module's names test finds each one.
namespace vell::qt::about_window {

inline constexpr char kVersion[] = "version";
inline constexpr char kVersionIdentifier[] = "versionIdentifier";
inline constexpr char kLogoSource[] = "logoSource";
inline constexpr const char* kProperties[] = {
    kVersion,
    kVersionIdentifier,
    kLogoSource,
};

inline constexpr char kAcknowledgementsClicked[] = "acknowledgementsClicked()";
inline constexpr const char* kSignals[] = {
    kAcknowledgementsClicked,
};

// A QML function without arguments.
inline constexpr char kOpen[] = "open";
inline constexpr const char* kFunctions[] = {
    kOpen,
};

} // namespace vell::qt::about_window
