/*
 * Pins the status name table from both sides: one test compares the whole map, so a missing, extra
 * or renamed entry fails, and the other probes bytes that must have no entry.
 */
#include "vell_core/StatusNames.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusNames, NameEveryChannelMessageByItsNibbleAndTheSystemMessagesByTheirByte)
{
    const std::map<unsigned char, std::string> expected = {
        {0x80, "Note Off"},          {0x90, "Note On"},         {0xA0, "Polyphonic Aftertouch"},
        {0xB0, "Control Change"},    {0xC0, "Program Change"},  {0xD0, "Channel Aftertouch"},
        {0xE0, "Pitch Bend"},        {0xF0, "System Exclusive"}, {0xF8, "Timing Clock"},
        {0xFA, "Start"},             {0xFB, "Continue"},        {0xFC, "Stop"},
        {0xFE, "Active Sensing"},    {0xFF, "System Reset"},
    };
    EXPECT_EQ(std_midi::sb::status_names, expected);
}

TEST(StatusNames, LeaveDataBytesAndChannelNumbersUnnamed)
{
    // Channel messages are keyed with a zero low nibble, so 0x91 has no entry although 0x90 has
    // one. The int cast makes a failure print a number, not a raw character.
    for (unsigned char status : {0x00, 0x3C, 0x7F, 0x91, 0x9F, 0xB5, 0xF9, 0xFD})
        EXPECT_EQ(std_midi::sb::status_names.count(status), 0u) << int(status);
}

} // namespace
