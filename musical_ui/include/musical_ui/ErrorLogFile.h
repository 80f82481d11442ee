#pragma once

#include <exception>
#include <string>

namespace vell {

// The error log file of the data folder, "vell_pm_error_log.txt" (the working directory
// when the data folder is unknown). A failed start replaces it; later problems of the
// running program are added to it. Every write replaces the file atomically; a write that
// fails is reported on standard error, changes nothing and returns why it failed (the
// writes return an empty text when the log was written).
class ErrorLogFile {
public:
    ErrorLogFile(const std::string& dataFolder, std::string application, std::string version);

    // The file's path as given: relative when the data folder is unknown.
    const std::string& Path() const;
    // A fresh header and the exception's entry.
    std::string ReplaceWithException(const std::exception& error) const;
    // One more entry; a missing file gets its header first.
    std::string Append(const std::string& text) const;

private:
    std::string Write_(const std::string& text) const;

    std::string path_;
    std::string application_;
    std::string version_;
};

} // namespace vell
