/*
 * Lists the names through which ResponsiveMenuController talks to the menu item: properties it
 * writes or reads, and signals it relays. Properties are bare names and signals are full
 * signatures, all resolved by Qt at run time. Each constant also stands in the array of its kind,
 * and a new one has to be added there too.
 */
#pragma once

// What native code uses of ResponsiveMenu.qml. The menu's names test finds each one.
namespace vell::qt::responsive_menu {

inline constexpr char kShowAudioManager[] = "showAudioManager";
// The main window's counterpart is oscEnable, without the final d.
inline constexpr char kOscEnabled[] = "oscEnabled";
inline constexpr char kShowPerformanceEssentials[] = "showPerformanceEssentials";
inline constexpr char kAppName[] = "appName";
// This and the next three are written together by UpdateUndoRedoState, for the item as for the
// second menu.
inline constexpr char kCanUndo[] = "canUndo";
inline constexpr char kCanRedo[] = "canRedo";
inline constexpr char kCanSave[] = "canSave";
inline constexpr char kCanShare[] = "canShare";
// Read as an object pointer, on which the controller invokes the window's open function.
inline constexpr char kAboutWindow[] = "aboutWindow";
inline constexpr char kBaseExportName[] = "baseExportName";
inline constexpr const char* kProperties[] = {
    kShowAudioManager,
    kOscEnabled,
    kShowPerformanceEssentials,
    kAppName,
    kCanUndo,
    kCanRedo,
    kCanSave,
    kCanShare,
    kAboutWindow,
    kBaseExportName,
};

inline constexpr char kAboutClicked[] = "aboutClicked()";
inline constexpr char kPerformanceEssentialsClicked[] = "performanceEssentialsClicked()";
inline constexpr char kMidiCommandsClicked[] = "midiCommandsClicked()";
inline constexpr char kOscManagerClicked[] = "oscManagerClicked()";
inline constexpr char kAudioManagerClicked[] = "audioManagerClicked()";
// Also has no "Clicked" ending, like the other playback, seek, zoom and edit requests; the second
// menu's constants for the same requests do have it.
inline constexpr char kPlayPause[] = "playPause()";
inline constexpr char kStop[] = "stop()";
inline constexpr char kContinuePlay[] = "continuePlay()";
inline constexpr char kNextMarker[] = "nextMarker()";
inline constexpr char kPreviousMarker[] = "previousMarker()";
inline constexpr char kNextBar[] = "nextBar()";
inline constexpr char kPreviousBar[] = "previousBar()";
inline constexpr char kZoomIn[] = "zoomIn()";
inline constexpr char kZoomOut[] = "zoomOut()";
inline constexpr char kDeleteSelected[] = "deleteSelected()";
inline constexpr char kUndo[] = "undo()";
inline constexpr char kRedo[] = "redo()";
inline constexpr char kGetLatestLogClicked[] = "getLatestLogClicked()";
inline constexpr char kSaveClicked[] = "saveClicked()";
inline constexpr char kShareClicked[] = "shareClicked()";
inline constexpr char kSelectAll[] = "selectAll()";
// The change signal QML provides for the property baseExportName. It carries no value, so
// CopyExportBaseName_ reads the property again.
inline constexpr char kBaseExportNameChanged[] = "baseExportNameChanged()";
inline constexpr const char* kSignals[] = {
    kAboutClicked,
    kPerformanceEssentialsClicked,
    kMidiCommandsClicked,
    kOscManagerClicked,
    kAudioManagerClicked,
    kPlayPause,
    kStop,
    kContinuePlay,
    kNextMarker,
    kPreviousMarker,
    kNextBar,
    kPreviousBar,
    kZoomIn,
    kZoomOut,
    kDeleteSelected,
    kUndo,
    kRedo,
    kGetLatestLogClicked,
    kSaveClicked,
    kShareClicked,
    kSelectAll,
    kBaseExportNameChanged,
};

} // namespace vell::qt::responsive_menu
