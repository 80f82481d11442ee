/*
 * Gathers the window's QML names as strings, which the compiler cannot check against the QML. A
 * new property or signal constant must also be added to its array to be covered by code that walks
 * the array.
 */
#pragma once

// What native code uses of OutputPathsWindow.qml. The window's names test finds each one.
namespace vell::qt::output_paths_window {

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/OutputPathsWindow.qml";

inline constexpr char kModel[] = "model";
inline constexpr char kCurrentIndex[] = "currentIndex";
inline constexpr char kDeviceList[] = "deviceList";
inline constexpr char kVisible[] = "visible";
inline constexpr const char* kProperties[] = {
    kModel,
    kCurrentIndex,
    kDeviceList,
    kVisible,
};

// Signatures are in Qt's normalized form, argument types without spaces, because meta-object
// lookup compares the text.
inline constexpr char kDeleteOutputPath[] = "deleteOutputPath()";
inline constexpr char kCloseWindow[] = "closeWindow()";
inline constexpr char kCreatePathRequest[] = "createPathRequest(QString,QString)";
inline constexpr char kChangePathRequest[] = "changePathRequest(QString,QString)";
inline constexpr const char* kSignals[] = {
    kDeleteOutputPath,
    kCloseWindow,
    kCreatePathRequest,
    kChangePathRequest,
};

inline constexpr char kFileName[] = "outputpathdevices.json";
inline constexpr char kDefaultDevice[] = "(default)";

} // namespace vell::qt::output_paths_window
