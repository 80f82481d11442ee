#include "qt_base/AppSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace vell {

namespace {

const char* const kDialogsGroup = "Dialogs";
// Far more than the few keys and dialog flags this program writes.
constexpr qint64 kLargestSettingsFile = 1024 * 1024;

// True for a file that is no settings file. A missing or unreadable one is not judged
// here: the settings facility reads it as empty.
bool IsNoSettingsFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > kLargestSettingsFile)
        return true;
    // Parsed from a private copy: the settings facility keeps the files it has read and
    // does not read an unchanged one again, so a store on the path itself may not tell.
    QTemporaryFile copy;
    if (!copy.open() || copy.write(file.readAll()) < 0 || !copy.flush())
        return false;
    const QSettings parsed(copy.fileName(), QSettings::IniFormat);
    // The file is read at the first question, and only then is its status known.
    parsed.allKeys();
    return parsed.status() == QSettings::FormatError;
}

// Renames from to to unless to exists; false with errno set (EEXIST when it does).
bool RenameUnlessTaken(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system that cannot rename without replacing (NFS) can still link.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

// Moves path aside to the first free one of path.bad, path.bad.2, path.bad.3, ... so that
// what an earlier start moved aside stays; returns the name taken, empty with errno set
// when the move failed.
QString MoveAside(const QString& path)
{
    const QString first = path + QStringLiteral(".bad");
    for (int number = 1;; ++number) {
        const QString aside = number == 1 ? first : first + QLatin1Char('.') + QString::number(number);
        if (RenameUnlessTaken(QFile::encodeName(path), QFile::encodeName(aside)))
            return aside;
        if (errno != EEXIST)
            return {};
    }
}

// A stored value that is not a number falls back to the default: reading it as 0.0
// would mute the output at the next start.
double ReadGain(const QSettings& settings, const QString& key, double fallback)
{
    bool ok = false;
    const double value = settings.value(key, fallback).toDouble(&ok);
    return ok ? value : fallback;
}

// Why the settings file cannot be written, in the system's words, found by asking for
// what a write needs without writing anything; QSettings itself tells only "access error".
std::string WriteProblem(const QString& file)
{
    const QByteArray path = QFile::encodeName(file);
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    struct stat info {};
    if (::stat(folder.constData(), &info) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return std::strerror(ENOTDIR);
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    if (::access(path.constData(), F_OK) == 0 && ::access(path.constData(), W_OK) != 0)
        return std::strerror(errno);
    struct statvfs disk {};
    if (::statvfs(folder.constData(), &disk) == 0 && disk.f_bavail == 0)
        return std::strerror(ENOSPC);
    return "access error";
}

} // namespace

AppSettings::AppSettings(std::unique_ptr<QSettings> settings)
    : settings_(std::move(settings)),
      defaultVolume_(defaultVolumeDefault_),
      clickVolumeLinear_(clickVolumeLinearDefault_),
      defaultOutputDeviceString_(defaultOutputDeviceStringDefault_)
{
    const QString path = settings_->fileName();
    if (SetAsideIfUnreadable(path).empty())
        return;
    const QSettings::Format format = settings_->format();
    settings_.reset();
    settings_ = std::make_unique<QSettings>(path, format);
}

std::string AppSettings::SetAsideIfUnreadable(const QString& path)
{
    if (!IsNoSettingsFile(path))
        return {};
    std::string line = "The general settings file \"" + path.toStdString() + "\" could not be read";
    const QString aside = MoveAside(path);
    if (!aside.isEmpty())
        line += "; it was moved to \"" + aside.toStdString() + "\" and the defaults are used.";
    else
        line += std::string(" and could not be moved aside: ") + std::strerror(errno) + "; the defaults are used.";
    std::cerr << line << "\n";
    return line;
}

AppSettings::~AppSettings() = default;

bool AppSettings::Load()
{
    defaultVolume_ = ReadGain(*settings_, QStringLiteral("defaultVolume"), defaultVolumeDefault_);
    clickVolumeLinear_ = ReadGain(*settings_, QStringLiteral("clickVolumeLinear"), clickVolumeLinearDefault_);
    defaultOutputDeviceString_ =
        settings_->value(QStringLiteral("defaultOutputDeviceString"), defaultOutputDeviceStringDefault_).toString();
    currentMidiSourceName_ = settings_->value(QStringLiteral("currentMidiSourceName"), QString()).toString();
    return true;
}

bool AppSettings::Save()
{
    settings_->setValue(QStringLiteral("defaultVolume"), defaultVolume_);
    settings_->setValue(QStringLiteral("defaultOutputDeviceString"), defaultOutputDeviceString_);
    settings_->setValue(QStringLiteral("clickVolumeLinear"), clickVolumeLinear_);
    settings_->setValue(QStringLiteral("currentMidiSourceName"), currentMidiSourceName_);
    return Sync_();
}

bool AppSettings::Sync_()
{
    settings_->sync();
    // A format error is about reading: the facility still writes what it was given.
    if (settings_->status() != QSettings::AccessError) {
        saveError_.clear();
        return true;
    }
    saveError_ = "Could not write the general settings to \"" + settings_->fileName().toStdString() +
                 "\": " + WriteProblem(settings_->fileName());
    std::cerr << saveError_ << "\n";
    return false;
}

const std::string& AppSettings::SaveError() const
{
    return saveError_;
}

double AppSettings::GetDefaultVolume() const
{
    return defaultVolume_;
}

void AppSettings::SetDefaultVolume(double volume)
{
    defaultVolume_ = volume;
}

double AppSettings::GetClickVolumeLinear() const
{
    return clickVolumeLinear_;
}

void AppSettings::SetClickVolumeLinear(double volume)
{
    clickVolumeLinear_ = volume;
}

const QString& AppSettings::GetDefaultOutputDeviceString() const
{
    return defaultOutputDeviceString_;
}

void AppSettings::SetDefaultOutputDeviceString(const QString& device)
{
    defaultOutputDeviceString_ = device;
}

void AppSettings::SetShowDialog(const QString& dialog, bool show)
{
    settings_->beginGroup(QLatin1String(kDialogsGroup));
    settings_->setValue(dialog, QStringList{show ? QStringLiteral("true") : QStringLiteral("false")});
    settings_->endGroup();
    Sync_();
}

bool AppSettings::GetShowDialog(const QString& dialog) const
{
    settings_->beginGroup(QLatin1String(kDialogsGroup));
    const QStringList answer = settings_->value(dialog).toStringList();
    settings_->endGroup();
    return answer.isEmpty() || QVariant(answer.first()).toBool();
}

} // namespace vell
