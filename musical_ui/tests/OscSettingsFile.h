#pragma once

// Writes the OSC settings file of a per-user data folder, as the OSC window saves it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <stdexcept>

inline void WriteOscSettings(const QString& dataFolder, bool enabled, int port)
{
    QDir().mkpath(dataFolder);
    QFile file(QDir(dataFolder).filePath(QStringLiteral("osc_settings.vell")));
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the OSC settings");
    file.write(QStringLiteral("{\"version\": \"1.0\", \"oscEnabled\": %1, \"oscListenPort\": %2}\n")
                   .arg(enabled ? QStringLiteral("true") : QStringLiteral("false"))
                   .arg(port)
                   .toUtf8());
}
