#include "vell_core/Directories.h"

void Directories::SetShowDirectory(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    showDirectory_ = path;
}

std::string Directories::GetShowDirectory() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return showDirectory_;
}

void Directories::SetSettingsDirectory(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    settingsDirectory_ = path;
}

std::string Directories::GetSettingsDirectory() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return settingsDirectory_;
}

Directories& GetDirectories()
{
    static Directories instance;
    return instance;
}
