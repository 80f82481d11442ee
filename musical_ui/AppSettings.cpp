#include "musical_ui/AppSettings.h"

#include <QSettings>
#include <QStringList>

#include <iostream>

namespace vell {

namespace {

const char* const kDialogsGroup = "Dialogs";

// A stored value that is not a number falls back to the default: reading it as 0.0
// would mute the output at the next start.
double ReadGain(const QSettings& settings, const QString& key, double fallback)
{
    bool ok = false;
    const double value = settings.value(key, fallback).toDouble(&ok);
    return ok ? value : fallback;
}

const char* StatusText(QSettings::Status status)
{
    return status == QSettings::AccessError ? "access error" : "format error";
}

} // namespace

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
    settings_->setValue(QStringLiteral("defaultVolume"), defaultVolume_);
    settings_->setValue(QStringLiteral("defaultOutputDeviceString"), defaultOutputDeviceString_);
    settings_->setValue(QStringLiteral("clickVolumeLinear"), clickVolumeLinear_);
    settings_->setValue(QStringLiteral("currentMidiSourceName"), currentMidiSourceName_);
    return Sync_();
}

bool AppSettings::Sync_()
{
    settings_->sync();
    const QSettings::Status status = settings_->status();
    if (status == QSettings::NoError)
        return true;
    std::cerr << "Could not write the general settings to " << settings_->fileName().toStdString() << ": "
              << StatusText(status) << "\n";
    return false;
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
