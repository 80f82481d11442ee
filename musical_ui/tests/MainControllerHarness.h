#pragma once

// The main window controller on a copy of the demo show, with a product description
// whose player interface is the headless one, recording what the controller applies.
#include "DemoShowCopy.h"

#include "musical_ui/PlayerFactory.h"
#include "controllers/main/MusicalMainController.h"
#include "qt_base/QmlController.h"

#include "harness/HeadlessInterface.h"
#include "player_core/gui/GuiUpdateInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class RecordingInterface : public HeadlessInterface {
public:
    RecordingInterface(const std::string& showFolder, const std::string& settingsFolder, bool deviceFails)
        : HeadlessInterface(showFolder, settingsFolder), deviceFails_(deviceFails)
    {
    }

    void SetOutputDeviceUid(const char* uid) override
    {
        devices.emplace_back(uid);
        if (deviceFails_)
            throw std::runtime_error("no device");
        outputDeviceUid = uid;
    }
    std::string GetOutputDeviceUid() override { return outputDeviceUid; }
    using HeadlessInterface::SetVolume;
    bool SetVolume(double volume, vell_audio::VolumeType type) override
    {
        volumes.emplace_back(volume, type);
        if (type == vell_audio::FirstGain)
            gain = volume;
        return true;
    }
    using HeadlessInterface::GetVolume;
    // The first gain as last set (1.0 before); the other types stay at 1.0.
    double GetVolume(vell_audio::VolumeType type) override { return type == vell_audio::FirstGain ? gain : 1.0; }

    void SetOscControlDefaultPort(uint16_t port) override
    {
        oscPorts.push_back(port);
        HeadlessInterface::SetOscControlDefaultPort(port);
    }
    void DoOscProcessing(bool on) override
    {
        oscProcessing.push_back(on);
        HeadlessInterface::DoOscProcessing(on);
    }

    // Connects the MIDI input, or fails with midiSourceFailure when that is set.
    void SetMidiSource(int index) override
    {
        if (!midiSourceFailure.empty())
            throw std::runtime_error(midiSourceFailure);
        HeadlessInterface::SetMidiSource(index);
    }

    // Stores no mix; fails with kMixerSaveFailure when told to.
    void SaveMixerSettings() override
    {
        if (mixerSaveFails)
            throw std::runtime_error(kMixerSaveFailure);
    }

    static constexpr const char* kMixerSaveFailure = "Cannot write \"mixersettings\": No space left on device";
    bool mixerSaveFails = false;
    std::string midiSourceFailure;
    std::vector<std::string> devices;
    // The device id the player reports: the last one set.
    std::string outputDeviceUid;
    std::vector<std::pair<double, vell_audio::VolumeType>> volumes;
    double gain = 1.0;
    std::vector<uint16_t> oscPorts;
    std::vector<bool> oscProcessing;
    // Every transport call of the facade asks for the player once.
    int playerCalls = 0;

protected:
    Player& GetPlayer() override
    {
        ++playerCalls;
        return HeadlessInterface::GetPlayer();
    }

private:
    bool deviceFails_;
};

class TestProduct : public vell::PlayerFactory {
public:
    TestProduct()
    {
        appName = "Tessaly";
        shortName = "tessaly";
        cornerLogoUrl = "qrc:/images/tessaly";
        showAlbumArtImage = true;
        showScore = true;
        showMixer = true;
        timelineAudioRegions = false;
        oscEnabled = false;
        showRehearsalNotice = true;
        hasAudibleClick = true;
    }

    std::unique_ptr<Interface> CreatePlayerInterface(const QString& showFolder,
                                                     std::shared_ptr<vell::PlayerOscCallback>) override
    {
        if (makeInterface)
            return makeInterface(showFolder.toStdString(), GetDataFolder());
        auto player =
            std::make_unique<RecordingInterface>(showFolder.toStdString(), GetDataFolder(), deviceFails);
        player->mixerSaveFails = mixerSaveFails;
        last = player.get();
        return player;
    }

    std::unique_ptr<vell::qt::QmlController> CreateMixerController(QObject* mixerItem, QQmlApplicationEngine* engine,
                                                                   std::shared_ptr<Interface>,
                                                                   std::shared_ptr<vell::AppSettings>) override
    {
        auto mixer = std::make_unique<vell::qt::QmlController>(mixerItem, engine);
        mixers.emplace_back(mixer.get());
        return mixer;
    }

    bool deviceFails = false;
    bool mixerSaveFails = false;
    // Makes the player interface in place of the recording one when set.
    std::function<std::unique_ptr<Interface>(const std::string& showFolder, const std::string& settingsFolder)>
        makeInterface;
    RecordingInterface* last = nullptr;
    std::vector<QPointer<vell::qt::QmlController>> mixers;
};

class MainControllerHarness {
public:
    MainControllerHarness()
    {
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    ~MainControllerHarness() { Close(); }

    vell::qt::MusicalMainController& Open()
    {
        Close();
        controller_ = std::make_unique<vell::qt::MusicalMainController>(&engine_, &product, show.Folder());
        return *controller_;
    }
    // The window goes with deleteLater; it must go before its engine.
    void Close()
    {
        controller_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Ends the player's GUI feed once its last pass is delivered, so that from then on
    // only the test's events reach the window.
    void QuietFeed()
    {
        gui::ResetGuiUpdateIfInstalled(&product.last->GetFeed());
        QCoreApplication::processEvents();
    }

    vell::qt::MusicalMainController& Controller() { return *controller_; }
    QObject* Window() const { return controller_->GetQmlObject(); }
    QVariant Property(const char* name) const { return Window()->property(name); }
    QString DataFolder() const { return QDir(dataHome_.path()).filePath(QStringLiteral("tessaly")); }
    QQmlApplicationEngine& Engine() { return engine_; }

    // The message dialogs on screen.
    static std::vector<QWindow*> Dialogs()
    {
        std::vector<QWindow*> dialogs;
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isVisible() && window->property("okCheckboxString").isValid())
                dialogs.push_back(window);
        return dialogs;
    }
    static std::vector<QWindow*> DialogsTitled(const QString& title)
    {
        std::vector<QWindow*> found;
        for (QWindow* dialog : Dialogs())
            if (dialog->property("title").toString() == title)
                found.push_back(dialog);
        return found;
    }

    DemoShowCopy show;
    TestProduct product;

private:
    QTemporaryDir dataHome_;
    QQmlApplicationEngine engine_;
    std::unique_ptr<vell::qt::MusicalMainController> controller_;
};
