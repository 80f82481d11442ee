#pragma once

// What native code uses of AudioManager.qml. The window's names test finds each one.
namespace vell::qt::audio_manager {

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/AudioManager.qml";

inline constexpr char kOutputDeviceModel[] = "outputDeviceModel";
inline constexpr char kOutputDeviceIndex[] = "outputDeviceIndex";
inline constexpr char kOutputVolume[] = "outputVolume";
inline constexpr char kOutputVolumeLinear[] = "outputVolumeLinear";
inline constexpr const char* kProperties[] = {
    kOutputDeviceModel,
    kOutputDeviceIndex,
    kOutputVolume,
    kOutputVolumeLinear,
};

inline constexpr char kOkay[] = "okay()";
inline constexpr const char* kSignals[] = {
    kOkay,
};

inline constexpr char kDefaultDevice[] = "(default)";

} // namespace vell::qt::audio_manager
