#pragma once

// Makes the players play to the MIDI recorder: tests need no synthesizer.
#include "vell_tessaly/TessalyInterface.h"

#include "vell_midi/Destinations.h"

#include <stdexcept>

inline void UseRecorderDestination()
{
    vell_midi::Destinations::EnableRecorder();
    for (const vell_midi::MidiEndPoint& destination : vell_midi::Destinations::List()) {
        if (destination.id == "recorder") {
            vell::TessalyInterface::SetMidiDestinationIndex(destination.index);
            return;
        }
    }
    throw std::runtime_error("no recorder among the MIDI destinations");
}
