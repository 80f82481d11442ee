/*
 * Decides which show folder to open: the one from the command line, else the one from the
 * settings, else a copy of the bundled demo show in the data folder. The first two are returned
 * without a look at whether they exist. The demo is copied into a staging folder and then renamed
 * to its final name, where later starts find it and use it again. A copy that fails ends in an
 * exception.
 */
#include "musical_ui/ShowLocator.h"

#include "qt_base/AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace vell {

namespace {

constexpr char kShowFolderKey[] = "Show/folder";

std::filesystem::path ToPath(const QString& folder)
{
    return std::filesystem::path(folder.toStdString());
}

[[noreturn]] void FailCopy(const std::filesystem::path& from, const std::filesystem::path& to, int error)
{
    throw std::filesystem::filesystem_error("Cannot copy the demo show", from, to,
                                            std::error_code(error, std::generic_category()));
}

// Every folder and file is made anew rather than copied with its modes: the bundled show
// may be read-only or private, and the user's copy gets the usual modes less the umask.
// The system's own reason is kept: a full disk must say so, not "input/output error".
void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        FailCopy(from, to, errno);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(in);
        FailCopy(from, to, error);
    }
    int error = 0;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        // A signal came before any byte was read: this is a retry, not a failure. A result of 0 is
        // the end of the file.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        // write may take less than it was given: if 40000 of 65536 bytes go out, the next round
        // writes the other 25536 from there.
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t written = ::write(out, buffer + done, static_cast<size_t>(got - done));
            if (written >= 0)
                done += written;
            else if (errno != EINTR)
                error = errno;
        }
        if (error != 0)
            break;
    }
    ::close(in);
    // Some file systems report a failed write only on close, so its result counts, unless an
    // earlier error is already known.
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error != 0)
        FailCopy(from, to, error);
}

// The parent of "to" must exist, as one level is created per call. Links are followed, so the copy
// holds what they point at; sockets, pipes and the like are left out.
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

// A relative path from the command line counts from the working directory, one from the settings
// from the data folder. Absolute paths stay as they are in both cases.
QString ShowLocator::Locate() const
{
    if (!commandLineShow_.isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(commandLineShow_));
    const QString fromSettings = SettingsShow_();
    if (!fromSettings.isEmpty())
        return QDir::cleanPath(QDir(dataFolder_).absoluteFilePath(fromSettings));
    return DemoCopy_();
}

// A missing file, a missing key and an empty value all give an empty string, which Locate takes as
// no choice.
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
    // An existing folder is used as it is, so changes made in it survive, and the bundled show is
    // not needed any more.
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
    // A folder inside the staging folder, not that folder itself: QTemporaryDir makes its own
    // private to the user. It also removes what is left there, including a half-made copy after an
    // exception.
    const std::filesystem::path copy = ToPath(staging.path()) / "show";
    CopyFolder(ToPath(bundledShow_), copy);
    std::error_code error;
    // Both names lie below the data folder, so this is normally a rename within one file system,
    // which happens in one step.
    std::filesystem::rename(copy, ToPath(target), error);
    if (error)
        throw std::filesystem::filesystem_error("Cannot copy the demo show", copy, ToPath(target), error);
    return QDir::cleanPath(QFileInfo(target).absoluteFilePath());
}

} // namespace vell
