#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <string>

class QSettings;

namespace vell {

// The user's general settings: output volume and device, click volume, MIDI source
// name, and per dialog whether to show it again. Setters change only the object;
// Save and SetShowDialog write the store through to disk. GUI thread only.
class AppSettings : public QObject {
    Q_OBJECT

public:
    // The file in the settings folder; other readers take their own groups from it.
    static constexpr char kFileName[] = "general_settings.vell";

    // A store whose file cannot be a settings file is set aside first (SetAsideIfUnreadable)
    // and a fresh one opened on the same path in its place.
    explicit AppSettings(std::unique_ptr<QSettings> settings);
    ~AppSettings() override;

    // A file at path that is no settings file (larger than any this program writes, or not
    // readable as INI) is renamed to path + ".bad" (where an earlier one has that name, to
    // the first free one of path + ".bad.2", ".bad.3", ...), so that the defaults are used
    // and the next save starts a clean file: kept as it was, the junk would be read again
    // and written back with every save. One line on standard error names both files; it
    // is returned, empty when the file was left as it is.
    static std::string SetAsideIfUnreadable(const QString& path);

    // Reads the four values; missing keys give the defaults. Always true.
    bool Load();
    // Writes the four values and syncs; false (and SaveError on standard error) only when
    // the store could not be written. Other groups of the file are left as they are.
    bool Save();
    // "Could not write the general settings to "<file>": <the system's reason>" after a
    // failed write; empty after a good one.
    const std::string& SaveError() const;

    double GetDefaultVolume() const;
    void SetDefaultVolume(double volume);
    double GetClickVolumeLinear() const;
    void SetClickVolumeLinear(double volume);
    const QString& GetDefaultOutputDeviceString() const;
    void SetDefaultOutputDeviceString(const QString& device);

    // In the group "Dialogs": the dialog's answer, written through at once.
    void SetShowDialog(const QString& dialog, bool show);
    // True unless the dialog was told not to show again.
    bool GetShowDialog(const QString& dialog) const;

private:
    bool Sync_();

    const double defaultVolumeDefault_ = 1.0;
    const double clickVolumeLinearDefault_ = 1.0;
    const QString defaultOutputDeviceStringDefault_;
    std::unique_ptr<QSettings> settings_;
    double defaultVolume_;
    double clickVolumeLinear_;
    QString defaultOutputDeviceString_;
    QString currentMidiSourceName_;
    std::string saveError_;
};

} // namespace vell
