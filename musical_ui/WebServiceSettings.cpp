/*
 * Reads the web service's address, time limits and credentials from the data folder and keeps one
 * copy for the whole process. Read changes no shared state. Load hands the address and limits, but
 * not the credentials, to the networking settings and then replaces the kept copy, which Get
 * returns by value under the same mutex.
 */
#include "musical_ui/WebServiceSettings.h"

#include "qt_base/AppSettings.h"
#include "vell_networking/ServiceSettings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

#include <sys/stat.h>

#include <iostream>
#include <mutex>

namespace vell {

namespace {

constexpr char kGroup[] = "WebService";
constexpr long long kLongestLimitMs = 3600000;

std::mutex& SettingsMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Touched only with SettingsMutex held. Before the first Load it has the default values.
WebServiceSettings& Kept()
{
    static WebServiceSettings settings;
    return settings;
}

// Takes whole numbers from 1 to 3600000: "1500" gives 1500 ms, while "0", "-5", "2.5" and
// "3600001" give the fallback. At most seven digits pass, so the conversion cannot overflow.
std::chrono::milliseconds ReadLimit(const QSettings& settings, const QString& key, std::chrono::milliseconds fallback)
{
    const QString text = settings.value(key).toString().trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,7}$"));
    if (!digits.match(text).hasMatch())
        return fallback;
    const long long value = text.toLongLong();
    if (value < 1 || value > kLongestLimitMs)
        return fallback;
    return std::chrono::milliseconds(value);
}

// Group and others must have no access at all, as for any file of secrets.
bool OwnerOnly(const QString& path)
{
    struct stat info {};
    // A file that is missing or cannot be examined gives no credentials, and no message either.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // Mode 0600 leaves 0 under the mask and passes; 0640 leaves 040 and is refused.
    if ((info.st_mode & 077) == 0)
        return true;
    std::cerr << "Ignoring " << path.toStdString() << ": it must be readable by its owner only (chmod 600).\n";
    return false;
}

// The modes are tested before the file is parsed; a refused file leaves both values empty.
qt::WebServiceCredentials ReadCredentials(const QString& path)
{
    if (!OwnerOnly(path))
        return {};
    const QSettings file(path, QSettings::IniFormat);
    const QString group = QLatin1String(kGroup) + QLatin1Char('/');
    return {file.value(group + QStringLiteral("credential")).toString().toStdString(),
            file.value(group + QStringLiteral("editorCode")).toString().toStdString()};
}

} // namespace

WebServiceSettings WebServiceSettings::Read(const std::string& dataFolder)
{
    const QDir folder(QString::fromStdString(dataFolder));
    WebServiceSettings result;
    const QSettings general(folder.filePath(QLatin1String(AppSettings::kFileName)), QSettings::IniFormat);
    const QString group = QLatin1String(kGroup) + QLatin1Char('/');
    result.baseUrl = general.value(group + QStringLiteral("baseUrl")).toString().toStdString();
    // The default already in result is the fallback, so a missing or unfit entry leaves it
    // unchanged.
    result.requestTimeout = ReadLimit(general, group + QStringLiteral("requestTimeoutMs"), result.requestTimeout);
    result.downloadTimeout = ReadLimit(general, group + QStringLiteral("downloadTimeoutMs"), result.downloadTimeout);
    result.credentials = ReadCredentials(folder.filePath(QLatin1String(kCredentialsFile)));
    return result;
}

void WebServiceSettings::Load(const std::string& dataFolder)
{
    const WebServiceSettings read = Read(dataFolder);
    // Starts from the current settings, so that fields not set below keep their values.
    networking::ServiceSettings service = networking::GetServiceSettings();
    service.baseUrl = read.baseUrl;
    service.requestTimeout = read.requestTimeout;
    service.downloadTimeout = read.downloadTimeout;
    networking::SetServiceSettings(service);
    const std::lock_guard<std::mutex> lock(SettingsMutex());
    Kept() = read;
}

WebServiceSettings WebServiceSettings::Get()
{
    const std::lock_guard<std::mutex> lock(SettingsMutex());
    return Kept();
}

} // namespace vell
