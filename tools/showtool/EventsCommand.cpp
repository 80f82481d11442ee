/*
 * Prints the change log panel's events for a song, one line each: code, start, end, then event id
 * and value. --for-song picks the other of two queries on the same show; the printing is shared.
 */
#include "Commands.h"
#include "TemporarySettingsFolder.h"

#include "harness/HeadlessInterface.h"

#include <iostream>
#include <string>

namespace showtool {

int RunEvents(Arguments& args)
{
    const bool forSong = args.Flag("--for-song");
    args.CheckNoneLeft(2);
    const std::string folder = args.Positional(0, "show folder");
    const std::string songNumber = args.Positional(1, "song");

    TemporarySettingsFolder settings;
    HeadlessInterface show(folder, settings.Path());
    const Interface::Events events =
        forSong ? show.GetChangeLogPanelEventsForSong(songNumber) : show.GetChangeLogPanelEvents(songNumber);
    for (const auto& event : events) {
        // The quotes keep an empty id or value visible as a field.
        std::cout << event->code() << " " << event->start() << " " << event->end() << " \"" << event->EventId()
                  << "\" \"" << event->value() << "\"\n";
    }
    return 0;
}

} // namespace showtool
