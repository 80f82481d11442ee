#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class Interface;
class QObject;
class QQmlApplicationEngine;

namespace vell {

class AppSettings;
class PlayerOscCallback;

namespace qt {
class QmlController;
}

// The product description: everything that tells the shared shell which product it runs
// as (names, version, logos, which parts of the main window exist), and the factory of
// the product's player interface and mixer controller. Written once at start, then read.
class PlayerFactory {
public:
    PlayerFactory() = default;
    PlayerFactory(const PlayerFactory&) = delete;
    PlayerFactory& operator=(const PlayerFactory&) = delete;

    // The show's player interface; what its constructor throws (for a folder without
    // show data or change log) passes to the caller.
    virtual std::unique_ptr<Interface> CreatePlayerInterface(const QString& showFolder,
                                                             std::shared_ptr<PlayerOscCallback> osc) = 0;
    virtual ~PlayerFactory();
    // Starts, on threads of their own, the slow loads that opening a show waits for, so
    // that the main window loads meanwhile; nothing by default. A load held back for the
    // window's first frame begins by itself when that is long in coming (a download first,
    // a failed launch): nothing on the GUI thread needs to run for it.
    virtual void StartSlowLoads();
    // The main window has drawn its first frame: loads held back so as not to slow the
    // window down may begin. Called from any thread; nothing by default.
    virtual void WindowShown();
    // The product's mixer window controller over the mixer item; none by default.
    virtual std::unique_ptr<qt::QmlController> CreateMixerController(QObject* mixerItem,
                                                                     QQmlApplicationEngine* engine,
                                                                     std::shared_ptr<Interface> player,
                                                                     std::shared_ptr<AppSettings> settings);

    // major.minor.patch in decimal.
    QString GetVersionString() const;
    // The version and the build tag, as the error log names them: "2.5.0 - <tag>".
    QString GetVersionText() const;
    // The per-user data folder, created with its parents when missing; a failure throws
    // std::filesystem::filesystem_error naming "create_directories".
    std::string GetDataFolder() const;

    QString appName;
    QString shortName;
    int32_t productCode = 0;
    int32_t versionMajor = 0;
    int32_t versionMinor = 0;
    int32_t versionPatch = 0;
    QString buildTag;
    QString longLogoUrl;
    QString cornerLogoUrl;
    bool showAlbumArtImage = false;
    bool showAudioManager = false;
    bool showFade = false;
    bool showScore = false;
    bool showMixer = false;
    bool timelineAudioRegions = true;
    bool oscEnabled = true;
    bool showRehearsalNotice = false;
    bool showPerformanceEssentials = false;
    bool hasAudibleClick = false;
};

} // namespace vell
