#include "musical_ui/ErrorLogFile.h"

#include "musical_ui/ErrorLog.h"

#include "vell_core/WriteFileAtomically.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vell {

namespace {

constexpr char kErrorLogFile[] = "vell_pm_error_log.txt";
// Lines of many runs fit far below this; a log that would pass it starts afresh, as a
// failed start starts it, so that no log grows without bound.
constexpr off_t kLargestLog = 4 * 1024 * 1024;

} // namespace

ErrorLogFile::ErrorLogFile(const std::string& dataFolder, std::string application, std::string version)
    : path_(dataFolder.empty() ? std::string(kErrorLogFile) : dataFolder + "/" + kErrorLogFile),
      application_(std::move(application)), version_(std::move(version))
{
}

const std::string& ErrorLogFile::Path() const
{
    return path_;
}

// Replaces an old log whole, so that a reader never sees a log of two runs.
std::string ErrorLogFile::ReplaceWithException(const std::exception& error) const
{
    std::ostringstream text;
    {
        ErrorLog log(text, application_, version_);
        log.LogException(error);
    }
    return Write_(text.str());
}

// Only the entry is written: the log before it is neither read nor written again.
std::string ErrorLogFile::Append(const std::string& text) const
{
    const std::string entry = ErrorLog::Entry(text);
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_size + static_cast<off_t>(entry.size()) > kLargestLog) {
        if (fd >= 0)
            ::close(fd);
        std::ostringstream fresh;
        ErrorLog log(fresh, application_, version_);
        log.Log(text);
        return Write_(fresh.str());
    }
    std::cout << entry << std::flush;
    int error = WriteAll(fd, entry) && ::fdatasync(fd) == 0 ? 0 : errno;
    // A part of the entry (a full disk) is taken back: the log stays as it was.
    if (error != 0 && ::ftruncate(fd, info.st_size) != 0)
        std::cerr << "The error log keeps a part of an entry: " << std::strerror(errno) << "\n";
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
        return {};
    return Report_("Cannot write \"" + path_ + "\": " + std::strerror(error));
}

std::string ErrorLogFile::Write_(const std::string& text) const
{
    try {
        WriteFileAtomically(path_, text);
    } catch (const std::exception& e) {
        return Report_(e.what());
    }
    return {};
}

std::string ErrorLogFile::Report_(const std::string& problem) const
{
    std::cerr << "The error log could not be written: " << problem << "\n";
    return problem;
}

} // namespace vell
