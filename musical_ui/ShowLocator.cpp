#include "musical_ui/ShowLocator.h"

#include "qt_base/AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace vell {

namespace {

constexpr char kShowFolderKey[] = "Show/folder";

std::filesystem::path ToPath(const QString& folder)
{
    return std::filesystem::path(folder.toStdString());
}

// Every folder and file is made anew rather than copied with its modes: the bundled show
// may be read-only or private, and the user's copy gets the usual modes less the umask.
void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (in && out)
        out << in.rdbuf();
    out.close();
    if (!in || !out)
        throw std::filesystem::filesystem_error("Cannot copy the demo show", from, to,
                                                std::make_error_code(std::errc::io_error));
}

void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::filesystem::create_directory(to);
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(from)) {
        const std::filesystem::path target = to / entry.path().filename();
        if (entry.is_directory())
            CopyFolder(entry.path(), target);
        else if (entry.is_regular_file())
            CopyFile(entry.path(), target);
    }
}

} // namespace

ShowLocator::ShowLocator(QString commandLineShow, QString dataFolder, QString bundledShow)
    : commandLineShow_(std::move(commandLineShow)), dataFolder_(std::move(dataFolder)),
      bundledShow_(std::move(bundledShow))
{
}

QString ShowLocator::Locate() const
{
    if (!commandLineShow_.isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(commandLineShow_));
    const QString fromSettings = SettingsShow_();
    if (!fromSettings.isEmpty())
        return QDir::cleanPath(QDir(dataFolder_).absoluteFilePath(fromSettings));
    return DemoCopy_();
}

QString ShowLocator::SettingsShow_() const
{
    const QString path = QDir(dataFolder_).filePath(QLatin1String(AppSettings::kFileName));
    if (!QFileInfo::exists(path))
        return {};
    // Read only: nothing is set, so nothing is written back.
    const QSettings settings(path, QSettings::IniFormat);
    return settings.value(QLatin1String(kShowFolderKey)).toString();
}

QString ShowLocator::DemoCopy_() const
{
    const QString target = QDir(dataFolder_).filePath(QFileInfo(bundledShow_).fileName());
    if (QFileInfo(target).isDir())
        return QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    if (!QFileInfo(bundledShow_).isDir())
        throw std::runtime_error("The bundled demo show is missing: " + bundledShow_.toStdString());

    // Copied beside its place and renamed into it, so that an interrupted copy never
    // counts as a show.
    QTemporaryDir staging(QDir(dataFolder_).filePath(QStringLiteral(".demo-show-XXXXXX")));
    if (!staging.isValid())
        throw std::runtime_error("Cannot copy the demo show into " + dataFolder_.toStdString() + ": " +
                                 staging.errorString().toStdString());
    const std::filesystem::path copy = ToPath(staging.path()) / "show";
    CopyFolder(ToPath(bundledShow_), copy);
    std::error_code error;
    std::filesystem::rename(copy, ToPath(target), error);
    if (error)
        throw std::filesystem::filesystem_error("Cannot copy the demo show", copy, ToPath(target), error);
    return QDir::cleanPath(QFileInfo(target).absoluteFilePath());
}

} // namespace vell
