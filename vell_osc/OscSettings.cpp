/*
 * Loads and stores the OSC settings as a small JSON object with a version. Reading changes no
 * field until the version matches, so an unreadable or malformed file leaves the object as it was.
 * Saving writes the same keys that reading looks up.
 */
#include "vell_osc/OscSettings.h"

#include "vell_core/WriteFileAtomically.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <iostream>

namespace vell::osc {

namespace {

// Compared as a whole string on reading, so a new value here makes files saved with the old one be
// ignored.
constexpr char kVersion[] = "1.0";
constexpr char kVersionKey[] = "version";
constexpr char kEnabledKey[] = "oscEnabled";
constexpr char kPortKey[] = "oscListenPort";
constexpr int kHighestPort = 65535;

// Registered once for the process: the settings travel in queued signals by value.
[[maybe_unused]] const int kMetaTypeId = qRegisterMetaType<OscSettings>("vell::osc::OscSettings");

} // namespace

void OscSettings::Read(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Failed to open osc settings file.");
        return;
    }
    // Malformed JSON, or a top level that is not an object, gives an empty object; the version
    // check below then ends the read.
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    if (object.value(QLatin1String(kVersionKey)).toString() != QLatin1String(kVersion))
        return;

    // A missing or non-boolean value switches listening off, although a newly made object has it
    // on.
    oscEnabled = object.value(QLatin1String(kEnabledKey)).toBool(false);
    // Missing, not a number or not a whole number in the range of int: 0.
    const int port = object.value(QLatin1String(kPortKey)).toInt(0);
    // The enabled flag has already been taken over, so a bad port costs only the port: with 70000
    // in the file the old port stays beside the new flag. A missing port arrives as 0 and goes the
    // same way.
    if (port >= 1 && port <= kHighestPort) {
        oscListenPort = port;
        return;
    }
    std::cerr << "OSC settings: listen port " << port << " is outside 1-65535; keeping " << oscListenPort << "."
              << std::endl;
}

void OscSettings::Save(const std::string& path) const
{
    const QJsonObject object{
        {QLatin1String(kVersionKey), QLatin1String(kVersion)},
        {QLatin1String(kEnabledKey), oscEnabled},
        {QLatin1String(kPortKey), oscListenPort},
    };
    const QDir folder = QFileInfo(QString::fromStdString(path)).absoluteDir();
    // mkpath(".") creates the folder itself along with any missing parents. A failure is only
    // logged, and the write is still attempted.
    if (!folder.exists() && !folder.mkpath(QStringLiteral(".")))
        std::cerr << "Failed to create path for saving osc settings." << std::endl;
    WriteFileAtomically(path, QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString());
}

} // namespace vell::osc
