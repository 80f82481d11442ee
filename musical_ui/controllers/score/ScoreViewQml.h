#pragma once

// What native code uses of ScoreView.qml. The score view's tests find each one.
namespace vell::qt::score_view {

inline constexpr char kImageListModel[] = "imageListModel";
inline constexpr char kCurrentIndex[] = "currentIndex";
inline constexpr char kTwoUpMode[] = "twoUpMode";
inline constexpr char kDamage[] = "damage";

inline constexpr char kUpdateImages[] = "updateImages";
inline constexpr char kPageChanged[] = "pageChanged(int)";

} // namespace vell::qt::score_view
