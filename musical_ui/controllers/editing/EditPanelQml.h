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
// The lists the panel places (a MarkerListView and an EventListView).
inline constexpr char kMarkerListControl[] = "markerListControl";
inline constexpr char kEventListControl[] = "eventListControl";
inline constexpr const char* kProperties[] = {
    kSongListControl,
    kLogVersionText,
    kEditBarControl,
    kMarkerListControl,
    kEventListControl,
};

// A marker row clicked: the edit controller seeks there.
inline constexpr char kMarkerSelected[] = "markerSelected(int)";
// A double click on a marker or event row.
inline constexpr char kEditSelectedMarkerItem[] = "editSelectedMarkerItem()";
inline constexpr char kEditSelectedEventItem[] = "editSelectedEventItem()";
// The marker list's view is made when its tab first shows, not with the panel.
inline constexpr char kMarkerListControlChanged[] = "markerListControlChanged()";
inline constexpr const char* kSignals[] = {
    kMarkerSelected,
    kEditSelectedMarkerItem,
    kEditSelectedEventItem,
    kMarkerListControlChanged,
};

} // namespace vell::qt::edit_panel
