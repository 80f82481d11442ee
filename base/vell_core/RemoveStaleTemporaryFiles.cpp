/*
 * Deletes leftover temporary files from one folder: regular files, not symbolic links, whose name
 * starts with a dot and ends in a dot and six letters or digits, and which were last modified more
 * than an hour ago. Failures to open, inspect or delete are passed over without a report.
 */
#include "vell_core/RemoveStaleTemporaryFiles.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vell {

namespace {

constexpr std::time_t kStaleAfterSeconds = 60 * 60;
// The letters mkostemp puts in place of "XXXXXX".
constexpr size_t kUniqueLength = 6;

// Matches names like ".a.Ab12Cd", which at 9 characters is the shortest accepted.
bool IsTemporaryName(const char* name)
{
    const size_t length = std::strlen(name);
    // ".", a name of at least one character, ".", the unique part.
    if (length < 3 + kUniqueLength || name[0] != '.' || name[length - kUniqueLength - 1] != '.')
        return false;
    for (size_t i = length - kUniqueLength; i < length; ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

} // namespace

void RemoveStaleTemporaryFiles(const std::string& folder) noexcept
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // On success the listing owns fd and closedir closes it; on failure fd still has to be closed
    // here.
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        ::close(fd);
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTemporaryName(entry->d_name))
            continue;
        struct stat info {};
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (now - info.st_mtime > kStaleAfterSeconds)
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(listing);
}

} // namespace vell
