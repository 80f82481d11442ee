/*
 * Keeps the general settings in memory between an explicit load and save, on top of a QSettings
 * store that it owns. The setters for volumes and device change memory only, and Save writes them
 * out; the answers about dialogs bypass memory and are read from and written to the store at once.
 * Both ways of writing end in the same sync step, which leaves the text of the last failure for
 * the caller to show.
 */
#include "musical_ui/AppSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace vell {

namespace {

const char* const kDialogsGroup = "Dialogs";

// A stored value that is not a number falls back to the default: reading it as 0.0
// would mute the output at the next start.
double ReadGain(const QSettings& settings, const QString& key, double fallback)
{
    bool ok = false;
    // A missing key yields the fallback too, since value() then returns it and it converts
    // cleanly.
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
    // The checks go from the folder to the file to the disk, and the first that fails names the
    // cause; errno must be read right after its call.
    if (::stat(folder.constData(), &info) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return std::strerror(ENOTDIR);
    // Creating or replacing a file in a folder needs both write and search permission on the
    // folder.
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    // A file that does not exist yet is no problem, as the first save creates it.
    if (::access(path.constData(), F_OK) == 0 && ::access(path.constData(), W_OK) != 0)
        return std::strerror(errno);
    struct statvfs disk {};
    // f_bavail counts the blocks open to ordinary users, so a disk with only its reserve left
    // counts as full.
    if (::statvfs(folder.constData(), &disk) == 0 && disk.f_bavail == 0)
        return std::strerror(ENOSPC);
    return "access error";
}

} // namespace

// Volumes and device hold their defaults until Load runs, so the getters are usable before it.
AppSettings::AppSettings(std::unique_ptr<QSettings> settings)
    : settings_(std::move(settings)),
      defaultVolume_(defaultVolumeDefault_),
      clickVolumeLinear_(clickVolumeLinearDefault_),
      defaultOutputDeviceString_(defaultOutputDeviceStringDefault_)
{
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
    // setValue reports no failure; whether the values reached the file is known only from Sync_.
    settings_->setValue(QStringLiteral("defaultVolume"), defaultVolume_);
    settings_->setValue(QStringLiteral("defaultOutputDeviceString"), defaultOutputDeviceString_);
    settings_->setValue(QStringLiteral("clickVolumeLinear"), clickVolumeLinear_);
    settings_->setValue(QStringLiteral("currentMidiSourceName"), currentMidiSourceName_);
    return Sync_();
}

bool AppSettings::Sync_()
{
    // sync() returns nothing, so its outcome is asked from status().
    settings_->sync();
    const QSettings::Status status = settings_->status();
    if (status == QSettings::NoError) {
        // A success clears the older message: SaveError() tells of the latest attempt only.
        saveError_.clear();
        return true;
    }
    saveError_ = "Could not write the general settings to \"" + settings_->fileName().toStdString() +
                 "\": " + (status == QSettings::AccessError ? WriteProblem(settings_->fileName()) : "format error");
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

// Written at once, without Save. A failure is not returned; it shows in SaveError() and on
// standard error.
void AppSettings::SetShowDialog(const QString& dialog, bool show)
{
    settings_->beginGroup(QLatin1String(kDialogsGroup));
    settings_->setValue(dialog, QStringList{show ? QStringLiteral("true") : QStringLiteral("false")});
    // The group must be closed before anything else uses the store, or later keys would land under
    // "Dialogs/".
    settings_->endGroup();
    Sync_();
}

bool AppSettings::GetShowDialog(const QString& dialog) const
{
    settings_->beginGroup(QLatin1String(kDialogsGroup));
    const QStringList answer = settings_->value(dialog).toStringList();
    settings_->endGroup();
    // A dialog without a stored answer is shown. The text "false" converts to false, "true" to
    // true.
    return answer.isEmpty() || QVariant(answer.first()).toBool();
}

} // namespace vell
