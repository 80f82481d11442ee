/*
 * Fills a hidden folder beside the target and renames it into place, which works because both lie
 * in the same parent. staging_ names what the destructor still has to delete: the unfinished
 * folder, the old one after a swap, or nothing once Commit has cleared it.
 */
#include "StagingFolder.h"

#include "kit/Path.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <stdlib.h>

namespace demo_show {
namespace {

std::runtime_error Failure(const std::string& what, const std::string& path, int error)
{
    return std::runtime_error("cannot " + what + " \"" + path + "\": " + std::strerror(error));
}

} // namespace

StagingFolder::StagingFolder(const std::string& parent, const std::string& name)
    : target_(kit::path::Join(parent, name))
{
    std::string pattern = kit::path::Join(parent, "." + name + ".XXXXXX");
    // mkdtemp writes the real name over the X's, so pattern is the folder's path only after this
    // call.
    if (mkdtemp(pattern.data()) == nullptr)
        throw Failure("create the folder", pattern, errno);
    staging_ = pattern;
}

StagingFolder::~StagingFolder()
{
    if (staging_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(staging_, ignored);
}

std::string StagingFolder::Path(const std::string& relative) const
{
    return kit::path::Join(staging_, relative);
}

void StagingFolder::Commit()
{
    namespace fs = std::filesystem;
    std::error_code error;
    // mkdtemp makes the folder private; the show is for everyone to read.
    fs::permissions(staging_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec, error);
    if (error)
        throw Failure("open up the folder", staging_, error.value());

    // The status is that of a link itself, so a link to a folder counts as no folder and is
    // refused.
    const fs::file_status existing = fs::symlink_status(target_, error);
    if (fs::exists(existing)) {
        if (!fs::is_directory(existing))
            throw std::runtime_error("cannot replace \"" + target_ + "\": it is no folder");
        // Swapped in one step; the staging path then names the old folder.
        if (renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0)
            throw Failure("replace the folder", target_, errno);
        // The new folder is already in place, so an error in deleting the old one does not fail
        // the commit.
        fs::remove_all(staging_, error);
    } else if (std::rename(staging_.c_str(), target_.c_str()) != 0) {
        throw Failure("move the folder into place as", target_, errno);
    }
    staging_.clear();
}

} // namespace demo_show
