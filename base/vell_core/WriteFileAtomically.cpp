/*
 * Replaces a file by writing a temporary one beside it, flushing that to disk and renaming it over
 * the path. A reader sees the old contents or the new ones, not a half-written file. On failure
 * the temporary file is removed and std::runtime_error names the path.
 */
#include "vell_core/WriteFileAtomically.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vell {

namespace {

[[noreturn]] void Fail(const std::string& path, int error)
{
    throw std::runtime_error("Cannot write \"" + path + "\": " + std::strerror(error));
}

// Makes the rename itself survive a power cut; the new file is complete either way,
// so a folder that cannot be flushed is no failure of the write.
void FlushFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    const size_t slash = path.rfind('/');
    // "a/b" splits into "a" and "b", "/b" into "/" and "b", and a bare "b" lies in ".".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        Fail(path, EISDIR);

    // The temporary file shares the target's folder because rename cannot cross file systems.
    const std::string pattern = (folder == "/" ? "" : folder) + "/." + name + ".XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        Fail(path, errno);

    int error = 0;
    // mkostemp creates the file with mode 0600, hence the fchmod. The chain stops at the first
    // failure, so errno belongs to that step.
    if (::fchmod(fd, 0644) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.data(), path.c_str()) != 0)
        error = errno;
    // The error was saved earlier because unlink may change errno.
    if (error != 0) {
        ::unlink(temporary.data());
        Fail(path, error);
    }
    FlushFolder(folder);
}

} // namespace vell
