#pragma once

// What native code uses of ScoreView.qml. The score view's tests find each one.
namespace vell::qt::score_view {

inline constexpr char kImageListModel[] = "imageListModel";
inline constexpr char kCurrentIndex[] = "currentIndex";
inline constexpr char kTwoUpMode[] = "twoUpMode";
inline constexpr char kDamage[] = "damage";

inline constexpr char kUpdateImages[] = "updateImages";
inline constexpr char kPageChanged[] = "pageChanged(int)";

// The engine's image provider of the pages: their sources begin "image://scorepages/".
inline constexpr char kImageProvider[] = "scorepages";

} // namespace vell::qt::score_view
