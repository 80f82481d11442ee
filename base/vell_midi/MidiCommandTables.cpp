/*
 * Defines which command ids exist and which statuses can trigger them: note-on, control change and
 * program change.
 */
#include "vell_midi/MidiCommandTables.h"

namespace midi_commands {

const std::map<uint8_t, std::string> commandNames = {
    {0, "Play"},           {1, "Pause"},       {2, "Stop"},
    {3, "Next Song"},      {4, "Previous Song"}, {5, "Next Marker"},
    {6, "Previous Marker"}, {7, "Continue"},   {kConductBeat, "Conduct Beat"},
};

const std::set<uint8_t> allowedStatuses = {0x90, 0xB0, 0xC0};

} // namespace midi_commands
