#pragma once

#include <string>

namespace showtool {

// A file written under a temporary name beside its target and renamed into place only
// when the work that writes it succeeds; otherwise the temporary file is removed and
// whatever lay at the target stays.
class PendingFile {
public:
    // std::runtime_error when no file can be made beside the target.
    explicit PendingFile(const std::string& target);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& TemporaryPath() const { return temporary_; }
    // std::runtime_error when the rename fails.
    void Commit();

private:
    std::string target_;
    std::string temporary_;
    bool committed_ = false;
};

} // namespace showtool
