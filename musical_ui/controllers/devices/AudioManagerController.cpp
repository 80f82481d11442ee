/*
 * Fills the audio output window from the player and the system's device list, and turns its OK
 * into a linear gain and a device id. The constructor keeps the device list because the window
 * deals in row numbers, which OK has to look up in that same list. The slot stores the choice
 * before it signals, so a listener can read both values; it sets nothing on the player itself.
 */
#include "controllers/devices/AudioManagerController.h"

#include "controllers/devices/AudioManagerQml.h"
#include "qt_base/ConnectBySignature.h"

#include "player_core/Interface.h"
#include "sfx/DeviceControlWin32.h"

#include <QStringList>

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

namespace vell::qt {

namespace window = audio_manager;

namespace {

// Gains this small are silence.
constexpr double kSilentGain = 2e-5;

} // namespace

AudioManagerController::AudioManagerController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                                               QObject* parent)
    : QmlController(engine, QUrl(QString::fromLatin1(window::kUrl)), parent, true, {}), player_(std::move(player))
{
    const std::string current = player_->GetOutputDeviceUid();
    devices_ = vell::audio::DeviceControlWin32().GetOutputDevices();

    QStringList names{QString::fromLatin1(window::kDefaultDevice)};
    int index = 0;
    // Row 0 is the default entry, so device i is row i + 1. A current device that is not listed
    // leaves row 0 selected.
    for (size_t i = 0; i < devices_.size(); ++i) {
        names.append(QString::fromStdString(devices_[i].name));
        if (devices_[i].deviceIdString == current)
            index = static_cast<int>(i) + 1;
    }
    if (qmlObject_) {
        // The slider shows the gain g as the position exp(dB / 25), whose level reads 25 ln(x).
        const double gain = player_->GetVolume();
        qmlObject_->setProperty(window::kOutputDeviceModel, names);
        // A gain of 0.1 is -20 dB and gives the position exp(-0.8), about 0.45.
        qmlObject_->setProperty(window::kOutputVolume, std::exp(20.0 * std::log10(gain) / 25.0));
        qmlObject_->setProperty(window::kOutputDeviceIndex, index);
    }
    ConnectBySignature(qmlObject_, window::kOkay, this, "onOkayClicked_()");
}

void AudioManagerController::onOkayClicked_()
{
    try {
        SetVisible(false);
        double volume = qmlObject_->property(window::kOutputVolumeLinear).toDouble();
        if (volume < kSilentGain)
            volume = 0.0;
        outputVolume_ = volume;
        // With three devices, rows 1 to 3 name devices 0 to 2, and 4 throws before the list is
        // read; 0 and below mean the default device.
        const int index = qmlObject_->property(window::kOutputDeviceIndex).toInt();
        // The list may be older than the index a caller hands in.
        if (index > static_cast<int>(devices_.size()))
            throw std::out_of_range("Audio device index " + std::to_string(index) + " is no longer in the list.");
        outputDeviceId_ =
            index <= 0 ? QString() : QString::fromStdString(devices_[static_cast<size_t>(index) - 1].deviceIdString);
        emit audioSettingsUpdated();
    } catch (const std::exception& e) {
        emit error(e.what(), "Error Configuring Audio");
    }
}

} // namespace vell::qt
