/*
 * Holds one ServiceSettings for the whole process behind a mutex; callers set and get whole copies
 * under the lock, so none sees a half-written value.
 */
#include "vell_networking/ServiceSettings.h"

#include <mutex>

namespace vell::networking {

namespace {

std::mutex& SettingsMutex()
{
    static std::mutex mutex;
    return mutex;
}

ServiceSettings& Settings()
{
    static ServiceSettings settings;
    return settings;
}

} // namespace

void SetServiceSettings(const ServiceSettings& settings)
{
    std::lock_guard<std::mutex> lock(SettingsMutex());
    Settings() = settings;
}

ServiceSettings GetServiceSettings()
{
    std::lock_guard<std::mutex> lock(SettingsMutex());
    return Settings();
}

} // namespace vell::networking
