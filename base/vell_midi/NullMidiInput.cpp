/*
 * A MIDI input without sources: opening one throws std::out_of_range whatever the index.
 */
#include "vell_midi/NullMidiInput.h"

#include <stdexcept>
#include <string>

namespace vell_midi {

std::unique_ptr<MidiInputConnection> NullMidiInput::Open(uint8_t index, MessageCallback)
{
    throw std::out_of_range("There is no MIDI source " + std::to_string(index) + ".");
}

} // namespace vell_midi
