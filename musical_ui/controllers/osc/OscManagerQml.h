#pragma once

// What native code uses of OscManager.qml. The window's names test finds each one.
namespace vell::qt::osc_manager {

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/OscManager.qml";

inline constexpr char kOscListenPortString[] = "oscListenPortString";
inline constexpr char kOscEnabled[] = "oscEnabled";
inline constexpr char kNetworkModel[] = "networkModel";
inline constexpr char kDefaultQLabLocation[] = "defaultQLabLocation";
inline constexpr char kVisible[] = "visible";
inline constexpr const char* kProperties[] = {
    kOscListenPortString, kOscEnabled, kNetworkModel, kDefaultQLabLocation, kVisible,
};

inline constexpr char kOkay[] = "okay()";
inline constexpr char kExportQLab[] = "exportQLab(QString)";
inline constexpr char kCreateNetwork[] = "createNetwork(QString,int,QString,QString)";
inline constexpr char kEditNetwork[] = "editNetwork(int,QString,int,QString,QString,QString)";
// The window's own, when it closes: the controller then lets it go.
inline constexpr char kClosing[] = "closing(QQuickCloseEvent*)";
inline constexpr const char* kSignals[] = {
    kClosing,
    kOkay,
    kExportQLab,
    kCreateNetwork,
    kEditNetwork,
};

inline constexpr char kInvalidPortMessage[] = "The OSC listening port must be a whole number from 1 to 65535.";
inline constexpr char kInvalidPortTitle[] = "Invalid OSC Settings";

} // namespace vell::qt::osc_manager
