#include "vell_paths/Paths.h"

#include <QDir>

#include <filesystem>
#include <system_error>

namespace vell::paths {

QString UserDataBasePath()
{
    // The XDG rule is to ignore a relative value; QStandardPaths passes it through.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/share"));
}

QString SfxDataBasePath()
{
    const QString configured = qEnvironmentVariable("TESSALY_SFX_DATA");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    // The program's own file, known before any application object exists.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const QString folder = error ? QDir::currentPath() : QString::fromStdString(program.parent_path().string());
    return QDir::cleanPath(folder + QStringLiteral("/sfx-data"));
}

} // namespace vell::paths
