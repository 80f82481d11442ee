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
