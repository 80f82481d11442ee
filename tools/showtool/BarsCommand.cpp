/*
 * Prints a song's bars and beats, a tick and its text on each line, from a show opened with
 * temporary settings. GetBarsBeats gets the flag inverted: true unless --written was given.
 */
#include "Commands.h"
#include "TemporarySettingsFolder.h"

#include "harness/HeadlessInterface.h"

#include <iostream>
#include <string>

namespace showtool {

int RunBars(Arguments& args)
{
    const bool written = args.Flag("--written");
    args.CheckNoneLeft(2);
    const std::string folder = args.Positional(0, "show folder");
    const std::string songNumber = args.Positional(1, "song");

    TemporarySettingsFolder settings;
    HeadlessInterface show(folder, settings.Path());
    for (const TL::BarsBeats& entry : show.GetBarsBeats(songNumber, !written))
        std::cout << entry.tick() << " " << entry.as_string() << "\n";
    return 0;
}

} // namespace showtool
