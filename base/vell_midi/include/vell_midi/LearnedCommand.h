#pragma once

#include <cstdint>

namespace midi_commands {

// A MIDI message assigned to a remote command: the status nibble (0x90, 0xB0 or
// 0xC0), the channel (0 to 15) and the note or first data byte (0 to 127).
struct LearnedCommand {
    uint8_t id = 0;
    uint8_t status = 0;
    uint8_t channel = 0;
    uint8_t note = 0;

    friend bool operator==(const LearnedCommand& a, const LearnedCommand& b)
    {
        return a.id == b.id && a.status == b.status && a.channel == b.channel && a.note == b.note;
    }
    friend bool operator!=(const LearnedCommand& a, const LearnedCommand& b) { return !(a == b); }
};

} // namespace midi_commands
