#pragma once

// What native code uses of EventListView.qml (the edit panel's "eventListControl").
// The edit lists' tests find each one.
namespace vell::qt::event_list_view {

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/EventListView.qml";

inline constexpr char kModel[] = "model";
inline constexpr char kCurrentIndex[] = "currentIndex";
inline constexpr char kEnableOsc[] = "enableOsc";
inline constexpr const char* kProperties[] = {
    kModel,
    kCurrentIndex,
    kEnableOsc,
};

inline constexpr char kCurrentItemChanged[] = "currentItemChanged(int)";
inline constexpr char kEditSelectedItem[] = "editSelectedItem()";
inline constexpr const char* kSignals[] = {
    kCurrentItemChanged,
    kEditSelectedItem,
};

} // namespace vell::qt::event_list_view
