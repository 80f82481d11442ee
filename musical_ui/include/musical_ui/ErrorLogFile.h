#pragma once

#include <exception>
#include <string>

namespace vell {

// The error log file of the data folder, "vell_pm_error_log.txt" (the working directory
// when the data folder is unknown). A failed start replaces it; later problems of the
// running program are added to it, each entry appended to its end. A new log (a failed
// start, a missing log, or one that an entry would take past 4 MiB) is written whole,
// atomically. A write that fails is reported on standard error, changes nothing and
// returns why it failed (the writes return an empty text when the log was written).
class ErrorLogFile {
public:
    ErrorLogFile(const std::string& dataFolder, std::string application, std::string version);

    // The file's path as given: relative when the data folder is unknown.
    const std::string& Path() const;
    // A fresh header and the exception's entry.
    std::string ReplaceWithException(const std::exception& error) const;
    // One more entry; a missing log, or one that would pass its bound, starts afresh
    // with its header.
    std::string Append(const std::string& text) const;

private:
    std::string Write_(const std::string& text) const;
    // Says on standard error that the log could not be written, and why; returns why.
    std::string Report_(const std::string& problem) const;

    std::string path_;
    std::string application_;
    std::string version_;
};

} // namespace vell
