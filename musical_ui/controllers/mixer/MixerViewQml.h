#pragma once

// What native code uses of MixerView.qml. The mixer's names test finds each one.
namespace vell::qt::mixer_view {

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/MixerView.qml";

inline constexpr char kMixerModel[] = "mixerModel";
inline constexpr char kClickVolumeControlValueScaledDb[] = "clickVolumeControlValueScaledDb";

inline constexpr char kClickVolumeSet[] = "clickVolumeSet(double)";
inline constexpr char kTempoScaleSet[] = "tempoScaleSet(double)";
inline constexpr char kTransposeSet[] = "transposeSet(double)";
inline constexpr char kResetMixerClicked[] = "resetMixerClicked()";

} // namespace vell::qt::mixer_view
