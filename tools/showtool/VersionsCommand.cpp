/*
 * Lists a show's change-log versions with their files, one per line, and ends with the version in
 * use.
 */
#include "Commands.h"
#include "TemporarySettingsFolder.h"

#include "harness/HeadlessInterface.h"

#include "kit/Path.h"

#include <iostream>
#include <string>

namespace showtool {

int RunVersions(Arguments& args)
{
    args.CheckNoneLeft(1);
    const std::string folder = args.Positional(0, "show folder");

    TemporarySettingsFolder settings;
    HeadlessInterface show(folder, settings.Path());
    for (const auto& [version, file] : show.GetLogMap())
        std::cout << version << " " << file << "\n";
    // The current file is cut to its base name, while the files above are printed as the map holds
    // them.
    std::cout << "current: " << show.GetLogVersion() << " " << kit::path::basename(show.GetChangelogFilename())
              << "\n";
    return 0;
}

} // namespace showtool
