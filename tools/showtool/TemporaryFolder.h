#pragma once

#include <string>

namespace showtool {

// A folder of our own under the system's temporary folder, removed with everything in
// it at the end, so that opening a show touches nothing of the user's.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace showtool
