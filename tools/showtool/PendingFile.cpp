/*
 * Creates an empty temporary file at once, for others to fill by path, and lets Commit or the
 * destructor decide its fate.
 */
#include "PendingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace showtool {

PendingFile::PendingFile(const std::string& target) : target_(target)
{
    const std::filesystem::path path(target);
    // For "out/a.wav" the pattern is "out/.a.wav.XXXXXX"; mkstemp replaces the X's in place.
    // Staying in the target's folder lets rename work, as it cannot cross file systems.
    std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        throw std::runtime_error("cannot write " + target + ": " + std::strerror(errno));
    ::close(fd);
    temporary_ = pattern;
}

PendingFile::~PendingFile()
{
    if (!committed_)
        std::remove(temporary_.c_str());
}

void PendingFile::Commit()
{
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        throw std::runtime_error("cannot write " + target_ + ": " + std::strerror(errno));
    // Set only after the rename succeeded, so a failed commit still has its temporary file
    // removed.
    committed_ = true;
}

} // namespace showtool
