/*
 * Checks the buffer that holds the MIDI events and clicks of one clock together with its stamps.
 * Events and clicks go in through separate calls that refuse malformed bytes, and Clear brings the
 * buffer back to its empty state for reuse. The last test covers how paces divide the length of a
 * clock among its ticks.
 */
#include "vell_midi/MidiBuffer.h"

#include <gtest/gtest.h>

#include <stdexcept>

using vell_midi::MidiBuffer;

TEST(MidiBuffer, EventLengthFollowsTheStatusByte)
{
    struct Row {
        uint8_t status;
        uint8_t size;
    };
    // For channel messages the high half of the status decides: 0xC and 0xD carry one data byte,
    // the others two. From 0xF0 on each status has a length of its own.
    const Row rows[] = {{0x90, 3}, {0x8F, 3}, {0xB0, 3}, {0xE5, 3}, {0xC3, 2}, {0xD0, 2},
                        {0xF1, 2}, {0xF2, 3}, {0xF8, 1}, {0xFC, 1}};
    MidiBuffer buffer;
    for (const Row& row : rows)
        buffer.Enqueue(7, row.status, 1, 2);
    ASSERT_EQ(buffer.GetEvents().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const MidiBuffer::Event& event = buffer.GetEvents()[i];
        EXPECT_EQ(event.tick, 7u);
        EXPECT_EQ(event.size, rows[i].size) << int(rows[i].status);
        EXPECT_EQ(event.bytes[0], rows[i].status);
        // Both data bytes are passed for every status; those beyond the message's length must be
        // stored as 0.
        EXPECT_EQ(event.bytes[1], rows[i].size > 1 ? 1 : 0);
        EXPECT_EQ(event.bytes[2], rows[i].size > 2 ? 2 : 0);
    }
    // The first two lack the high bit that marks a status byte; the last two begin and end system
    // exclusive data, which has no fixed length.
    for (uint8_t bad : {0x00, 0x7F, 0xF0, 0xF7})
        EXPECT_THROW(buffer.Enqueue(0, bad, 0, 0), std::invalid_argument) << int(bad);
    EXPECT_THROW(buffer.Enqueue(0, 0x90, 0x80, 0), std::invalid_argument);
    EXPECT_THROW(buffer.Enqueue(0, 0x90, 60, 0x80), std::invalid_argument);
    EXPECT_NO_THROW(buffer.Enqueue(0, 0xC0, 5, 0xFF));  // a two-byte message has no second data byte
}

// A click is a struck key: a velocity of 0 would be no stroke at all.
TEST(MidiBuffer, ClicksAreKeptApartFromTheEvents)
{
    MidiBuffer buffer;
    // Same tick and key as the first click below, so a mix-up of the two lists would show in the
    // counts.
    buffer.Enqueue(0, 0x99, 34, 100);
    buffer.EnqueueClick(0, 34, 100);
    buffer.EnqueueClick(20, 33, 1);
    ASSERT_EQ(buffer.GetEvents().size(), 1u);
    ASSERT_EQ(buffer.GetClicks().size(), 2u);
    EXPECT_EQ(buffer.GetClicks()[1].tick, 20u);
    EXPECT_EQ(buffer.GetClicks()[1].key, 33);
    EXPECT_EQ(buffer.GetClicks()[1].velocity, 1);
    EXPECT_THROW(buffer.EnqueueClick(0, 0x80, 100), std::invalid_argument);
    EXPECT_THROW(buffer.EnqueueClick(0, 33, 0x80), std::invalid_argument);
    EXPECT_THROW(buffer.EnqueueClick(0, 33, 0), std::invalid_argument);
    // A refused click leaves nothing behind.
    EXPECT_EQ(buffer.GetClicks().size(), 2u);
}

TEST(MidiBuffer, ClearForgetsEveryStampAndEvent)
{
    // Every stamp gets a value other than its cleared one, so that a field Clear forgets fails the
    // test. A new stamp belongs in both halves.
    MidiBuffer buffer;
    buffer.Enqueue(1, 0x90, 60, 1);
    buffer.EnqueueClick(1, 33, 100);
    buffer.SetIsFirstBuffer(true);
    buffer.SetIsLastBuffer(true);
    buffer.SetHasData(true);
    buffer.SetStartTickIndex(960);
    buffer.SetClockNumber(24);
    buffer.SetClocksPerClick(12);
    buffer.SetTimeCodeSeconds(1.5);
    buffer.SetNextTimeCodeSeconds(1.6);
    buffer.SetClockTime(0.02);
    buffer.AddPace(960, 0.02);
    buffer.SetTickCount(7);
    buffer.Clear();
    EXPECT_TRUE(buffer.GetEvents().empty());
    EXPECT_TRUE(buffer.GetClicks().empty());
    EXPECT_FALSE(buffer.GetIsFirstBuffer());
    EXPECT_FALSE(buffer.GetIsLastBuffer());
    EXPECT_FALSE(buffer.GetHasData());
    EXPECT_EQ(buffer.GetStartTickIndex(), 0u);
    EXPECT_EQ(buffer.GetClockNumber(), 0);
    EXPECT_EQ(buffer.GetClocksPerClick(), 0);
    EXPECT_EQ(buffer.GetTimeCodeSeconds(), 0.0);
    EXPECT_EQ(buffer.GetNextTimeCodeSeconds(), 0.0);
    EXPECT_EQ(buffer.GetClockTime(), 0.0);
    EXPECT_TRUE(buffer.GetPaces().empty());
    EXPECT_EQ(buffer.GetTickCount(), 0u);
}

// A clock of 20 ticks whose first 10 play at 0.02 s a clock and the rest at 0.04 s: it
// lasts their mean, 0.03 s; the tick at the change sounds after a third of it.
TEST(MidiBuffer, EachPaceTimesItsOwnTicks)
{
    MidiBuffer buffer;
    buffer.SetStartTickIndex(1000);
    buffer.SetClockTime(0.03);
    EXPECT_EQ(buffer.GetOffsetInClock(1010, 20, 30000), 15000) << "evenly without paces";
    buffer.AddPace(1000, 0.02);
    buffer.AddPace(1010, 0.04);
    // Each tick weighs as much as its pace: ten at 0.02 and ten at 0.04 make 0.6. Tick 1005 has 5
    // x 0.02 = 0.1 behind it, a sixth of 30000; tick 1015 has 0.2 + 0.2 = 0.4, two thirds.
    EXPECT_EQ(buffer.GetOffsetInClock(1005, 20, 30000), 5000);
    EXPECT_EQ(buffer.GetOffsetInClock(1010, 20, 30000), 10000);
    EXPECT_EQ(buffer.GetOffsetInClock(1015, 20, 30000), 20000);
    EXPECT_EQ(buffer.GetOffsetInClock(1015, 20, 60000), 40000) << "scaled to the clock's length";
    // Paces must come at rising ticks and with a clock time above 0; a second pace at 1010 breaks
    // the first rule.
    EXPECT_THROW(buffer.AddPace(1010, 0.02), std::invalid_argument);
    EXPECT_THROW(buffer.AddPace(1012, 0.0), std::invalid_argument);
}
