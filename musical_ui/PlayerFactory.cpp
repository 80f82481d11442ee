/*
 * Supplies the parts of a product description that products can share: hooks that do nothing, no
 * mixer, the version texts and the data folder. The texts and the folder are built from the
 * object's own fields at each call, so those must be filled in first.
 */
#include "musical_ui/PlayerFactory.h"

#include "qt_base/AppSettings.h"
#include "qt_base/QmlController.h"
#include "vell_paths/Paths.h"

#include "player_core/Interface.h"

#include <filesystem>
#include <system_error>

namespace vell {

PlayerFactory::~PlayerFactory() = default;

void PlayerFactory::StartSlowLoads() {}

void PlayerFactory::WindowShown() {}

std::unique_ptr<qt::QmlController> PlayerFactory::CreateMixerController(QObject*, QQmlApplicationEngine*,
                                                                        std::shared_ptr<Interface>,
                                                                        std::shared_ptr<AppSettings>)
{
    // Callers must expect null here: it stands for a product without a mixer.
    return nullptr;
}

QString PlayerFactory::GetVersionString() const
{
    // Versions 2, 0 and 7 give "2.0.7".
    return QStringLiteral("%1.%2.%3").arg(versionMajor).arg(versionMinor).arg(versionPatch);
}

QString PlayerFactory::GetVersionText() const
{
    return GetVersionString() + QStringLiteral(" - ") + buildTag;
}

std::string PlayerFactory::GetDataFolder() const
{
    const std::filesystem::path folder =
        std::filesystem::path(paths::UserDataBasePath().toStdString()) / shortName.toStdString();
    std::error_code error;
    // A folder that already exists is no error, so each start can call this; missing parents are
    // created as well.
    std::filesystem::create_directories(folder, error);
    // The library's own text lacks the operation's name, which the error log should show.
    if (error)
        throw std::filesystem::filesystem_error("create_directories", folder, error);
    return folder.string();
}

} // namespace vell
