/*
 * Lists the MIDI sources and then the destinations on standard output, each group under a heading
 * with its count; the command takes no arguments.
 */
#include "Commands.h"

#include "vell_midi/Destinations.h"
#include "vell_midi/MidiInputBackend.h"

#include <iostream>

namespace showtool {
namespace {

void PrintEndPoints(const char* heading, const std::vector<vell_midi::MidiEndPoint>& endPoints)
{
    std::cout << heading << " (" << endPoints.size() << "):\n";
    for (const vell_midi::MidiEndPoint& endPoint : endPoints)
        std::cout << "  " << static_cast<int>(endPoint.index) << " \"" << endPoint.name << "\" " << endPoint.id
                  << "\n";
}

} // namespace

int RunMidiPorts(Arguments& args)
{
    args.CheckNoneLeft(0);
    // Both lists are fetched before anything is printed, so an exception from either call leaves
    // no partial output.
    const std::vector<vell_midi::MidiEndPoint> sources = vell_midi::GetNonVellMidiSources();
    const std::vector<vell_midi::MidiEndPoint> destinations = vell_midi::GetNonVellMidiDestinations();
    PrintEndPoints("sources", sources);
    PrintEndPoints("destinations", destinations);
    return 0;
}

} // namespace showtool
