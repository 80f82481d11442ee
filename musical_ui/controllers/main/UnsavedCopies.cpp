/*
 * Writes copies of the change log and the mix into a folder made for one end of a run, and lets a
 * later start find the folders not yet reported. Both Keep methods get their folder from
 * EndFolder_, which creates it once, so the two copies lie side by side. TakeUntold scans the same
 * per-show folder and marks what it returns.
 */
#include "controllers/main/UnsavedCopies.h"

#include "kit/Path.h"
#include "player_core/Interface.h"
#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/ChangeLog.h"
#include "vell_core/MakeDirectoryIfNeeded.h"
#include "vell_core/VELLVersion.h"
#include "vell_core/WriteFileAtomically.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace vell::qt {

namespace {

// Left in an end's folder once a start has named it.
constexpr char kToldMark[] = ".told";

// Must give the same name on each run, or a later start would miss the copies. The path is
// therefore made absolute and cleaned first: "/shows/Demo/" becomes "/shows/Demo", and without
// that the file name after the last slash would be empty.
std::string ShowCopiesName(const std::string& showFolder)
{
    const QString path = QDir::cleanPath(QFileInfo(QString::fromStdString(showFolder)).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(8);
    return QFileInfo(path).fileName().toStdString() + " " + hash.toStdString();
}

} // namespace

UnsavedCopies::UnsavedCopies(const std::string& dataFolder, const std::string& showFolder)
    : showCopies_(kit::path::Join(kit::path::Join(dataFolder, "unsaved"), ShowCopiesName(showFolder)))
{
}

const std::string& UnsavedCopies::EndFolder_()
{
    if (!endFolder_.empty())
        return endFolder_;
    MakeDirectoryIfNeeded(showCopies_);
    const std::string time =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")).toStdString();
    for (int number = 1;; ++number) {
        const std::string folder =
            kit::path::Join(showCopies_, number == 1 ? time : time + " " + std::to_string(number));
        // mkdir both tests and claims the name in one step, so two ends cannot take the same
        // folder. Only EEXIST moves on to the next number; another error would repeat forever.
        if (::mkdir(folder.c_str(), 0755) == 0) {
            endFolder_ = folder;
            return endFolder_;
        }
        if (errno != EEXIST)
            throw std::runtime_error("Cannot create folder \"" + folder + "\": " + std::strerror(errno));
    }
}

std::string UnsavedCopies::KeepChangeLog(const cmn::VELLVersion& version)
{
    // Comes first so that a folder that cannot be made throws before the log is copied.
    const std::string& folder = EndFolder_();
    CL::ChangeLog copy;
    {
        // The inner block ends the shared access before the file is written.
        const CL::ActiveChangeLogShared access;
        copy = access.Get();
    }
    // The name a save beside the log's own file gives: its prefix up to the last '-'.
    const std::string base = kit::path::basename_no_ext(copy.GetPath());
    // "demo-live-1.4" gives "demo-live". Without a '-', rfind returns npos and the whole name is
    // kept.
    const std::string prefix = base.substr(0, base.rfind('-'));
    copy.SetVersion(version);
    return copy.Save(kit::path::Join(folder, prefix + "-" + version.GetAsString() + ".logdata"));
}

std::string UnsavedCopies::KeepMix(Interface& player)
{
    return player.SaveMixerSettingsCopy(EndFolder_());
}

// Meant for a start, before this object keeps anything: its own folder would be returned too once
// it holds a copy.
std::vector<std::string> UnsavedCopies::TakeUntold() const
{
    std::vector<std::string> untold;
    if (!std::filesystem::is_directory(showCopies_))
        return untold;
    for (const std::string& name : kit::listdir(showCopies_)) {
        const std::string folder = kit::path::Join(showCopies_, name);
        const std::string mark = kit::path::Join(folder, kToldMark);
        // An empty folder is that of an end whose copies could not be written.
        if (!std::filesystem::is_directory(folder) || std::filesystem::exists(mark) || kit::listdir(folder).empty())
            continue;
        // Added before marking, so a failed mark still leaves the folder in the result.
        untold.push_back(folder);
        try {
            WriteFileAtomically(mark, "");
        } catch (const std::exception&) {
            // A data folder that takes no mark: the next start names the folder again.
        }
    }
    return untold;
}

} // namespace vell::qt
