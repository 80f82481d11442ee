/*
 * Maps MIDI status bytes to their names. Channel messages are keyed with the channel bits zero, so
 * 0x93 must be masked to 0x90 before the lookup; those from 0xF0 on are keyed by the whole byte.
 */
#include "vell_core/StatusNames.h"

namespace std_midi::sb {

const std::map<unsigned char, std::string> status_names = {
    {0x80, "Note Off"},
    {0x90, "Note On"},
    {0xA0, "Polyphonic Aftertouch"},
    {0xB0, "Control Change"},
    {0xC0, "Program Change"},
    {0xD0, "Channel Aftertouch"},
    {0xE0, "Pitch Bend"},
    {0xF0, "System Exclusive"},
    {0xF8, "Timing Clock"},
    {0xFA, "Start"},
    {0xFB, "Continue"},
    {0xFC, "Stop"},
    {0xFE, "Active Sensing"},
    {0xFF, "System Reset"},
};

} // namespace std_midi::sb
