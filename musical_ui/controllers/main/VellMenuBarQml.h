/*
 * Gives native code one spelling for the address, property names and signal signatures of the menu
 * bar's QML. Such names are matched against the QML object at run time, so a text that differs
 * from the QML still compiles and only fails in the lookup. Two arrays gather the constants by
 * kind, for code that goes through the whole list.
 */
#pragma once

// What native code uses of VellMenuBar.qml. The main menu's tests find each one.
namespace vell::qt::vell_menu_bar {

// The qrc scheme reads from the Qt resources, not from disk, so moving the QML file to another
// module or folder changes this path.
inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/VellMenuBar.qml";

// Property names are bare, without type or parentheses, as QObject::setProperty takes them.
inline constexpr char kCanUndo[] = "canUndo";
inline constexpr char kCanRedo[] = "canRedo";
inline constexpr char kCanSave[] = "canSave";
inline constexpr char kCanShare[] = "canShare";
inline constexpr char kAppName[] = "appName";
inline constexpr char kShowAudioManager[] = "showAudioManager";
inline constexpr char kOscEnabled[] = "oscEnabled";
inline constexpr char kShowPerformanceEssentials[] = "showPerformanceEssentials";
inline constexpr char kBaseExportName[] = "baseExportName";
// Points to the constants above. A new property constant must be added here too, or code walking
// the array passes over it.
inline constexpr const char* kProperties[] = {
    kCanUndo,
    kCanRedo,
    kCanSave,
    kCanShare,
    kAppName,
    kShowAudioManager,
    kOscEnabled,
    kShowPerformanceEssentials,
    kBaseExportName,
};

// Signatures follow the form of Qt's meta-object lookup: name, parentheses, argument types without
// parameter names.
inline constexpr char kGetLatestLogClicked[] = "getLatestLogClicked()";
inline constexpr char kMidiCommandsClicked[] = "midiCommandsClicked()";
inline constexpr char kAudioManagerClicked[] = "audioManagerClicked()";
inline constexpr char kOscManagerClicked[] = "oscManagerClicked()";
inline constexpr char kUndoClicked[] = "undoClicked()";
inline constexpr char kRedoClicked[] = "redoClicked()";
inline constexpr char kDeleteClicked[] = "deleteClicked()";
inline constexpr char kSelectAllClicked[] = "selectAllClicked()";
inline constexpr char kPlayPauseClicked[] = "playPauseClicked()";
inline constexpr char kStopClicked[] = "stopClicked()";
inline constexpr char kContinuePlayClicked[] = "continuePlayClicked()";
inline constexpr char kJumpToBarClicked[] = "jumpToBarClicked()";
inline constexpr char kNextMarkerClicked[] = "nextMarkerClicked()";
inline constexpr char kPrevMarkerClicked[] = "prevMarkerClicked()";
inline constexpr char kNextBarClicked[] = "nextBarClicked()";
inline constexpr char kPrevBarClicked[] = "prevBarClicked()";
inline constexpr char kZoomInClicked[] = "zoomInClicked()";
inline constexpr char kZoomOutClicked[] = "zoomOutClicked()";
inline constexpr char kSaveClicked[] = "saveClicked()";
inline constexpr char kShareClicked[] = "shareClicked()";
inline constexpr char kViewPastLogsClicked[] = "viewPastLogsClicked()";
// The argument type is part of the signature; without QUrl the lookup would not match.
inline constexpr char kExportChangelogClicked[] = "exportChangelogClicked(QUrl)";
inline constexpr char kAboutClicked[] = "aboutClicked()";
inline constexpr char kPerformanceEssentialsClicked[] = "performanceEssentialsClicked()";
// Kept in step with the signal constants by hand, as kProperties is with the property names.
inline constexpr const char* kSignals[] = {
    kGetLatestLogClicked,
    kMidiCommandsClicked,
    kAudioManagerClicked,
    kOscManagerClicked,
    kUndoClicked,
    kRedoClicked,
    kDeleteClicked,
    kSelectAllClicked,
    kPlayPauseClicked,
    kStopClicked,
    kContinuePlayClicked,
    kJumpToBarClicked,
    kNextMarkerClicked,
    kPrevMarkerClicked,
    kNextBarClicked,
    kPrevBarClicked,
    kZoomInClicked,
    kZoomOutClicked,
    kSaveClicked,
    kShareClicked,
    kViewPastLogsClicked,
    kExportChangelogClicked,
    kAboutClicked,
    kPerformanceEssentialsClicked,
};

} // namespace vell::qt::vell_menu_bar
