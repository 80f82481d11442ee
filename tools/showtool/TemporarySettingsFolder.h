#pragma once

#include <string>

namespace showtool {

// A settings folder of our own, removed with everything in it afterwards, so that
// opening a show touches nothing of the user's.
class TemporarySettingsFolder {
public:
    TemporarySettingsFolder();
    ~TemporarySettingsFolder();
    TemporarySettingsFolder(const TemporarySettingsFolder&) = delete;
    TemporarySettingsFolder& operator=(const TemporarySettingsFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace showtool
