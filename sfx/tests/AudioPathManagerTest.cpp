/*
 * Tests how audio paths are numbered and resolved to output devices, also after the manager is
 * copied or moved, and how a single path keeps its name while its device changes. Ids come from
 * AddPath and are handed back to GetDeviceIdFromPathId, which throws for an id it does not hold.
 */
#include "sfx/AudioPathManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using vell::audio::AudioDevice;
using vell::audio::AudioPath;
using vell::audio::AudioPathManager;

const AudioDevice kHouse(L"house", "House", "house");
const AudioDevice kMonitor(L"monitor", "Monitor", "monitor");

TEST(AudioPathManager, NumbersPathsFrom1000AndResolvesEachToItsDevice)
{
    AudioPathManager manager;
    const int first = manager.AddPath(AudioPath("Front", kHouse));
    // Both paths are called "Front", so a name may repeat and the id alone tells them apart.
    const int second = manager.AddPath(AudioPath("Front", kMonitor));
    EXPECT_EQ(first, 1000);
    EXPECT_EQ(second, 1001);
    EXPECT_EQ(manager.GetDeviceIdFromPathId(first), kHouse.deviceId);
    EXPECT_EQ(manager.GetDeviceIdFromPathId(second), kMonitor.deviceId);
}

TEST(AudioPathManager, ACopyGoesOnNumberingAndAMoveEmptiesItsSource)
{
    AudioPathManager manager;
    manager.AddPath(AudioPath("Front", kHouse));
    AudioPathManager copy(manager);
    // The copy takes over the path 1000 and the numbering, then counts by itself: both managers
    // give out 1001.
    EXPECT_EQ(copy.AddPath(AudioPath("Side", kMonitor)), 1001);
    EXPECT_EQ(manager.AddPath(AudioPath("Side", kMonitor)), 1001);

    AudioPathManager moved(std::move(manager));
    EXPECT_EQ(moved.GetDeviceIdFromPathId(1000), kHouse.deviceId);
    EXPECT_THROW(manager.GetDeviceIdFromPathId(1000), std::runtime_error);
    // The numbering moves along with the paths: 1000 and 1001 came from the source, so the next is
    // 1002.
    EXPECT_EQ(moved.AddPath(AudioPath("Back", kHouse)), 1002);
}

TEST(AudioPathManager, AnIdWithoutAPathIsRefused)
{
    AudioPathManager manager;
    try {
        manager.GetDeviceIdFromPathId(999);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Path Id not found.");
    }
}

TEST(AudioPath, KeepsItsNameAndTakesANewDevice)
{
    AudioPath path("Front", kHouse);
    path.SetOutputAudioDevice(kMonitor);
    EXPECT_EQ(path.Name(), "Front");
    EXPECT_EQ(path.OutputAudioDevice().deviceId, kMonitor.deviceId);
    EXPECT_EQ(path.OutputAudioDevice().name, "Monitor");
}

} // namespace
