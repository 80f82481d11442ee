#pragma once

// What native code uses of MarkerListView.qml (the edit panel's "markerListControl").
// The edit lists' tests find each one.
namespace vell::qt::marker_list_view {

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/MarkerListView.qml";

inline constexpr char kModel[] = "model";
inline constexpr char kCurrentIndex[] = "currentIndex";
// The row the playhead passed last; shaded while it is not the current row.
inline constexpr char kPassedIndex[] = "passedIndex";
inline constexpr const char* kProperties[] = {
    kModel,
    kCurrentIndex,
    kPassedIndex,
};

inline constexpr char kCurrentItemChanged[] = "currentItemChanged(int)";
inline constexpr char kEditSelectedItem[] = "editSelectedItem()";
inline constexpr char kItemClicked[] = "itemClicked()";
inline constexpr const char* kSignals[] = {
    kCurrentItemChanged,
    kEditSelectedItem,
    kItemClicked,
};

} // namespace vell::qt::marker_list_view
