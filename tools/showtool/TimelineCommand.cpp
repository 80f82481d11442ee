/*
 * Writes the detailed text of one song's timeline to standard output, opening the show with
 * temporary settings.
 */
#include "Commands.h"
#include "TemporarySettingsFolder.h"

#include "harness/HeadlessInterface.h"

#include <iostream>
#include <string>

namespace showtool {

int RunTimeline(Arguments& args)
{
    args.CheckNoneLeft(2);
    const std::string folder = args.Positional(0, "show folder");
    const std::string songNumber = args.Positional(1, "song");

    TemporarySettingsFolder settings;
    HeadlessInterface show(folder, settings.Path());
    // GetTimeline takes no song number, so the song has to be loaded first.
    show.LoadSong(songNumber);
    show.GetTimeline().WriteStringDetailed(std::cout, 0);
    return 0;
}

} // namespace showtool
