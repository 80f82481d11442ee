/*
 * Cleans a show folder in two passes: first four fixed names directly inside it, then stray
 * temporary files in the whole tree.
 */
#include "RemoveExtraFiles.h"

#include "ConsoleLines.h"

#include <filesystem>
#include <iostream>
#include <vector>

namespace vell_download {

void RemoveExtraFiles(const std::string& showFolder)
{
    namespace fs = std::filesystem;
    vell::networking::PrintLine("Removing Extra Files... ");
    for (const std::string name : {"sd_local_info", "sd_server_info", "pm_local_info", "pm_server_info"}) {
        const fs::path path = fs::path(showFolder) / name;
        // A missing file, or a folder with that name, is passed over without a message.
        if (!fs::is_regular_file(path))
            continue;
        std::cout << ("Removing " + name + " ... ") << std::flush;
        fs::remove(path);
        vell::networking::PrintLine(" done.");
    }

    // Collected first: removing entries while the iterator walks them is unspecified.
    std::vector<fs::path> stray;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(showFolder)) {
        // Only the last suffix counts: "a.mov.tmp" goes, "a.tmp.mov" stays.
        if (!entry.is_directory() && entry.path().extension() == ".tmp")
            stray.push_back(entry.path());
    }
    for (const fs::path& path : stray)
        fs::remove(path);
}

} // namespace vell_download
