#pragma once

// What native code uses of EditPanel.qml (the main window's "editPanelControl"). The edit
// controller's tests find each one.
namespace vell::qt::edit_panel {

// The song list item the panel places (a SongListView).
inline constexpr char kSongListControl[] = "songListControl";
// "Log v" and the change log's version.
inline constexpr char kLogVersionText[] = "logVersionText";
// The edit bar the panel places (a TimeLineEditorBar).
inline constexpr char kEditBarControl[] = "editBarControl";
inline constexpr const char* kProperties[] = {
    kSongListControl,
    kLogVersionText,
    kEditBarControl,
};

} // namespace vell::qt::edit_panel
