#pragma once

#include "vell_networking/DownloadPlanEntry.h"
#include "vell_networking/FileInfoList.h"

#include <string>
#include <vector>

// The files of a show to fetch, in the order of the server's listing.
struct DownloadPlan {
    std::vector<DownloadPlanEntry> entries;
};

// Every listed file with its local path: the show data and score files are named after
// the customer, show and show id, the artwork is "AlbumArtwork.jpg", songs go into
// "data/" under their plain file name, and any other type lies in the show folder under
// its plain file name.
DownloadPlan GetDownloadPlan(const vell::networking::FileInfoList& files);

// The entries whose local copy in the show folder is missing, empty, of another size or
// older than the server's file. Entries without a usable local path (empty, absolute, or
// with a part that is no plain file name) are kept without a look at the file system.
// Throws std::filesystem::filesystem_error when a path cannot be examined.
DownloadPlan ValidateDownloadPlan(const DownloadPlan& plan, std::string showFolder);
