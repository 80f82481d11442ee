/*
 * Turns the server's file list into a plan of local paths, then narrows a plan to the entries
 * whose local copy is missing or out of date. GetDownloadPlan works on names and copies fields
 * without looking at the listed files on disk; ValidateDownloadPlan does that and returns a new
 * plan, leaving the given one as it was.
 */
#include "vell_networking/DownloadPlan.h"

#include "ConsoleLines.h"
#include "IsUsableLocalPath.h"
#include "vell_core/GetFileLastModifiedTime.h"
#include "vell_core/ShowFolderName.h"
#include "vell_networking/PlainFileName.h"

#include <exception>
#include <filesystem>

namespace {

// Where a listed file goes in the show folder; "" when it has no usable name.
std::string LocalPath(const vell::networking::FileInfo& file, const std::string& showName)
{
    // For these three types the server's file name is not used; the name comes from the show or is
    // fixed.
    if (file.file_type == "SHOWDATA")
        return showName + ".showdata";
    if (file.file_type == "SCORE")
        return showName + ".score";
    if (file.file_type == "ARTWORK")
        return "AlbumArtwork.jpg";
    // The server's name may carry folders, ".." or a root: only its last part is used.
    const std::string plain = vell::networking::PlainFileName(file.recommended_filename);
    // Tested before the folder is added, or a song without a name would get the path "data/".
    if (plain.empty())
        return {};
    // A song recommended as "x/a.mp3" ends up as "data/a.mp3"; other types go to the top of the
    // show folder.
    return file.file_type == "SONG" ? "data/" + plain : plain;
}

} // namespace

DownloadPlan GetDownloadPlan(const vell::networking::FileInfoList& files)
{
    try {
        const std::string showName = vell::ShowFolderName(files.customer_name, files.show_name, files.license_id);
        DownloadPlan plan;
        plan.entries.reserve(files.files.size());
        for (const vell::networking::FileInfo& file : files.files) {
            DownloadPlanEntry entry;
            entry.fileType = file.file_type;
            entry.localPath = LocalPath(file, showName);
            entry.cloudId = file.cloud_id;
            entry.originalFileCreated = file.original_file_created;
            entry.size = file.size;
            entry.majorVersion = file.major_version;
            entry.minorVersion = file.minor_version;
            entry.link = file.link;
            plan.entries.push_back(std::move(entry));
        }
        return plan;
    } catch (const std::exception& error) {
        vell::networking::PrintErrorLine(error.what());
        // Thrown on after printing, so the caller cannot mistake a failure for an empty plan.
        throw;
    }
}

DownloadPlan ValidateDownloadPlan(const DownloadPlan& plan, std::string showFolder)
{
    DownloadPlan needed;
    for (const DownloadPlanEntry& entry : plan.entries) {
        // Without a usable name there is nothing to compare, and nothing outside the show
        // folder is looked at; the download reports it.
        if (!vell::networking::IsUsableLocalPath(entry.localPath)) {
            needed.entries.push_back(entry);
            continue;
        }
        const std::filesystem::path path = std::filesystem::path(showFolder) / entry.localPath;
        // Has to come before file_size, which throws for a missing file.
        if (!std::filesystem::exists(path)) {
            needed.entries.push_back(entry);
            continue;
        }
        const uint64_t modified = vell::GetFileLastModifiedTime(path.string());
        const uintmax_t size = std::filesystem::file_size(path);
        // A copy is kept when it is not empty, has the listed size and was modified no earlier
        // than the listed creation time. With 500 bytes on both sides and creation at 1000, a copy
        // modified at 1200 stays and one modified at 900 is fetched again. An entry listed with
        // size 0 is always fetched.
        const bool current = size != 0 && size == entry.size &&
                             static_cast<uint64_t>(entry.originalFileCreated) <= modified;
        if (!current)
            needed.entries.push_back(entry);
    }
    return needed;
}
