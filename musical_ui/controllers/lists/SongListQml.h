#pragma once

// What native code uses of SongListView.qml. The song list's tests find each one.
namespace vell::qt::song_list_view {

inline constexpr char kModel[] = "model";
inline constexpr char kCurrentIndex[] = "currentIndex";

inline constexpr char kItemClicked[] = "itemClicked(int)";
inline constexpr char kAttaccaStateChanged[] = "attaccaStateChanged(QString)";

} // namespace vell::qt::song_list_view
