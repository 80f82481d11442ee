// A stream of a sound server that ran dry says nothing: the output must see it
// by the room the device reports or by the clock, once the device plays.
#include "RanDry.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kBuffer = 1764;
constexpr int64_t kDrainsAt = 5000000000;

struct Case {
    const char* what;
    uint32_t room;
    int64_t now;
    bool playing;
    bool dry;
};

}  // namespace

TEST(RanDry, TheRoomOrTheClockShowsADeviceThatPlayedAllItWasGiven)
{
    const Case cases[] = {
        {"three periods free, 1 ms before the last frame is heard", 1323, kDrainsAt - 1000000, true, false},
        {"all but two frames free, before the last frame is heard", 1762, kDrainsAt - 1000000, true, false},
        {"the last frame is heard now", 1323, kDrainsAt, true, false},
        {"a sound server's report of an empty stream: all but one frame free", 1763, kDrainsAt - 1000000, true, true},
        {"a card's report of an empty buffer", 1764, kDrainsAt - 1000000, true, true},
        {"the last frame was due to be heard 1 us ago, three periods free", 1323, kDrainsAt + 1000, true, true},
        {"the last frame was due 20 ms ago, nothing free by the report", 0, kDrainsAt + 20000000, true, true},
        {"not started yet: the last frame was due 50 ms ago, nothing free", 0, kDrainsAt + 50000000, false, false},
        {"its first room after it started late: one period free", 441, kDrainsAt + 50000000, false, false},
        {"an empty buffer before it played", 1764, kDrainsAt + 50000000, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pcm::RanDry(c.room, kBuffer, c.now, kDrainsAt, c.playing), c.dry) << c.what;
}

TEST(RanDry, TheLastFrameIsHeardNoSoonerThanTheFramesTheDeviceHoldsPlay)
{
    constexpr int64_t kWrite = 7000000000;
    constexpr uint32_t kRate = 44100;
    struct Drain {
        const char* what;
        int64_t delay;
        int64_t room;
        int64_t heardIn;  // nanoseconds after the write
    };
    const Drain cases[] = {
        {"a card's delay: the buffer it holds", 1764, 0, 40000000},
        {"a server's delay beyond its buffer", 2132, 0, 48344671},
        {"a server's delay read 0 with the whole buffer held", 0, 0, 40000000},
        {"a server's delay read 0 with a period free", 0, 441, 30000000},
        {"the room not known: the delay alone", 430, -32, 9750566},
        {"an empty device with a delay below 0", -5, 1764, 0},
    };
    for (const Drain& c : cases)
        EXPECT_EQ(pcm::DrainsAt(kWrite, c.delay, c.room, kBuffer, kRate) - kWrite, c.heardIn) << c.what;

    // The first room that a stream the server started late makes by playing, 9 ms after
    // the write that filled it, with the server's delay read 0 then: no dry spell.
    EXPECT_FALSE(pcm::RanDry(441, kBuffer, kWrite + 9000000, pcm::DrainsAt(kWrite, 0, 0, kBuffer, kRate), true));
}
