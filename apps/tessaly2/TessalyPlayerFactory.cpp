/*
 * Describes the product to the shared application and makes its two product-specific parts, the
 * player interface and the mixer controller. The constructor fills in the names, version and
 * window options that the base class holds. The sound font load spans two calls: StartSlowLoads
 * begins it in a held state and WindowShown releases it.
 */
#include "tessaly2/TessalyPlayerFactory.h"

#include "tessaly2/MixerControllerTY.h"

#include "vell_midi/SoundFont.h"
#include "vell_paths/Paths.h"
#include "vell_tessaly/Tessaly2Interface.h"

#include <QDir>
#include <QFileInfo>

namespace vell::qt {

namespace {

// Set by the build; empty in this one.
constexpr char kBuildTag[] = VELL_BUILD_TAG;

} // namespace

TessalyPlayerFactory::TessalyPlayerFactory()
{
    // CreatePlayerInterface uses shortName as the name of the per-user settings folder, so a new
    // value makes the program look for its settings elsewhere.
    appName = QStringLiteral("Tessaly");
    shortName = QStringLiteral("tessaly");
    productCode = 2;
    versionMajor = 2;
    versionMinor = 5;
    versionPatch = 0;
    buildTag = QString::fromUtf8(kBuildTag);
    longLogoUrl = QStringLiteral("qrc:/images/ty_app_logo_long.png");
    cornerLogoUrl = QStringLiteral("qrc:/images/tessaly");
    showAlbumArtImage = true;
    showAudioManager = false;
    showFade = false;
    showScore = true;
    showMixer = true;
    timelineAudioRegions = false;
    oscEnabled = false;
    showRehearsalNotice = true;
    showPerformanceEssentials = false;
    hasAudibleClick = true;
}

std::unique_ptr<Interface> TessalyPlayerFactory::CreatePlayerInterface(const QString& showFolder,
                                                                       std::shared_ptr<PlayerOscCallback> osc)
{
    const QString settingsFolder = QDir(paths::UserDataBasePath()).filePath(shortName);
    // Creates the folder with any missing parents, so that on a first run it is there before the
    // interface receives its path.
    QDir().mkpath(settingsFolder);
    return std::make_unique<Tessaly2Interface>(showFolder.toStdString(),
                                               QFileInfo(settingsFolder).absoluteFilePath().toStdString(),
                                               std::move(osc));
}

// Reading and locking the sound font's pages beside the main window's load slowed its
// first frame down by more than the load gains: the load waits for that frame, a second
// at most.
void TessalyPlayerFactory::StartSlowLoads()
{
    // True asks for the held load, which WindowShown() lets go.
    vell_midi::PreloadGeneralMidiSoundFont(true);
}

void TessalyPlayerFactory::WindowShown()
{
    vell_midi::LetHeldSoundFontLoad();
}

std::unique_ptr<QmlController> TessalyPlayerFactory::CreateMixerController(QObject* mixerItem,
                                                                           QQmlApplicationEngine* engine,
                                                                           std::shared_ptr<Interface> player,
                                                                           std::shared_ptr<AppSettings> settings)
{
    return std::make_unique<MixerControllerTY>(mixerItem, engine, std::move(player), std::move(settings));
}

} // namespace vell::qt
