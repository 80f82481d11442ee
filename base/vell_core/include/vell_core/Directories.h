#pragma once

#include <mutex>
#include <string>

// The process-wide registry of the open show's folder and the settings folder.
class Directories {
public:
    void SetShowDirectory(const std::string& path);
    std::string GetShowDirectory() const;
    void SetSettingsDirectory(const std::string& path);
    std::string GetSettingsDirectory() const;

private:
    mutable std::mutex mutex_;
    std::string showDirectory_;
    std::string settingsDirectory_;
};

// The one instance is a function-local static, so it exists before its first use
// from any thread; `directories` is a reference to it.
Directories& GetDirectories();
inline Directories& directories = GetDirectories();
