#pragma once

// What native code uses of ChangelogManagerWindow.qml. The window's names test finds
// each one.
namespace vell::qt::changelog_manager_window {

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/ChangelogManagerWindow.qml";

inline constexpr char kLocalModel[] = "localModel";
inline constexpr char kServerModel[] = "serverModel";
inline constexpr char kVisible[] = "visible";
inline constexpr const char* kProperties[] = {
    kLocalModel,
    kServerModel,
    kVisible,
};

inline constexpr char kLoadSelectedLocal[] = "loadSelectedLocal(int)";
inline constexpr char kLoadSelectedServer[] = "loadSelectedServer(int)";
inline constexpr char kClosing[] = "closing(QQuickCloseEvent*)";
inline constexpr const char* kSignals[] = {
    kLoadSelectedLocal,
    kLoadSelectedServer,
    kClosing,
};

// Objects that tests reach by name; the lists have the properties "index" and "model".
inline constexpr char kLocalList[] = "localLogList";
inline constexpr char kServerList[] = "serverLogList";
inline constexpr char kLoadSelectedButton[] = "loadSelectedButton";
inline constexpr const char* kObjectNames[] = {
    kLocalList,
    kServerList,
    kLoadSelectedButton,
};

} // namespace vell::qt::changelog_manager_window
