#pragma once

#include "qt_base/QmlController.h"

#include "sfx/AudioDevice.h"

#include <QString>

#include <memory>
#include <vector>

class Interface;

namespace vell::qt {

// The audio output window: the song player's output device, chosen among "(default)"
// and the devices listed when the window was made, and its output volume. OK hides the
// window and reports the choice through audioSettingsUpdated. GUI thread only.
class AudioManagerController : public QmlController {
    Q_OBJECT

public:
    // What the player and the device listing throw leaves the constructor.
    AudioManagerController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player, QObject* parent);

    // The choice of the last OK: the linear gain and the device id, empty for the
    // system's default device.
    double OutputVolume() const { return outputVolume_; }
    QString OutputDeviceId() const { return outputDeviceId_; }

signals:
    void audioSettingsUpdated();

private slots:
    void onOkayClicked_();

private:
    std::shared_ptr<Interface> player_;
    std::vector<vell::audio::AudioDevice> devices_;
    double outputVolume_ = 0.0;
    QString outputDeviceId_;
};

} // namespace vell::qt
