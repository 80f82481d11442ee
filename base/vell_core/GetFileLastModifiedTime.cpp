/*
 * Reads a file's modification time with stat and clamps it to 32 bits; a failing stat throws.
 */
#include "vell_core/GetFileLastModifiedTime.h"

#include <cerrno>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <system_error>

namespace vell {

uint32_t GetFileLastModifiedTime(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        // errno is saved first, before another call can change it.
        const std::error_code error(errno, std::system_category());
        throw std::filesystem::filesystem_error("GetFileLastModifiedTime", path, error);
    }
    // Negative times must be caught before the cast below, which would turn -1 into a huge number
    // and yield the maximum instead of 0.
    if (info.st_mtime < 0)
        return 0;
    if (static_cast<uint64_t>(info.st_mtime) > std::numeric_limits<uint32_t>::max())
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(info.st_mtime);
}

} // namespace vell
