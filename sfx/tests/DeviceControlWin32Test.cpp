/*
 * Tests the listing of audio output devices: their names, the lifetime of their wide-character
 * ids, and what a moved-from object lists. An override supplies made-up endpoints for the first
 * three tests and is cleared after each test, so the last one lists the ALSA devices of the
 * machine. That test can only check general rules, since the devices differ between machines.
 */
#include "sfx/DeviceControlWin32.h"
#include "sfx/RenderEndpointsOverride.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using vell::audio::AudioDevice;
using vell::audio::DeviceControlWin32;

class DeviceControlWin32Test : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so made-up endpoints never reach the next test.
    void TearDown() override { vell::audio::testing::ClearRenderEndpointsOverride(); }
};

TEST_F(DeviceControlWin32Test, ListsEndpointsWithUniqueNamesAndSkipsEmptyIds)
{
    // Five endpoints give four devices. The shared name "Speakers" gets the id added on both, a
    // name used once stays as it is, an empty id drops the endpoint, and an empty name is replaced
    // by the id.
    vell::audio::testing::SetRenderEndpointsOverride(
        {{"hw:A", "Speakers"}, {"hw:B", "Speakers"}, {"null", "Discard all samples"}, {"", "x"}, {"plug", ""}});
    std::vector<AudioDevice> devices;
    {
        DeviceControlWin32 control;
        devices = DeviceControlWin32().GetOutputDevices();
    }
    struct Row {
        const char* name;
        const char* id;
        const wchar_t* wideId;
    };
    const Row rows[] = {
        {"Speakers (hw:A)", "hw:A", L"hw:A"},
        {"Speakers (hw:B)", "hw:B", L"hw:B"},
        {"Discard all samples", "null", L"null"},
        {"plug", "plug", L"plug"},
    };
    ASSERT_EQ(devices.size(), std::size(rows));
    for (size_t i = 0; i < devices.size(); ++i) {
        EXPECT_EQ(devices[i].name, rows[i].name);
        EXPECT_EQ(devices[i].deviceIdString, rows[i].id);
        // Building a std::wstring from a null pointer is undefined, so a null id has to end the
        // test here.
        ASSERT_NE(devices[i].deviceId, nullptr);
        EXPECT_EQ(std::wstring(devices[i].deviceId), rows[i].wideId);
    }
}

TEST_F(DeviceControlWin32Test, DeviceIdsOutliveTheListingAndRepeatCallsShareThem)
{
    vell::audio::testing::SetRenderEndpointsOverride({{"hw:Ü", "Front"}, {"null", "Discard"}});
    const wchar_t* first = nullptr;
    const wchar_t* again = nullptr;
    {
        DeviceControlWin32 control;
        auto devices = std::make_unique<std::vector<AudioDevice>>(control.GetOutputDevices());
        const auto repeat = control.GetOutputDevices();
        ASSERT_EQ(devices->size(), 2u);
        ASSERT_EQ(repeat.size(), 2u);
        for (size_t i = 0; i < repeat.size(); ++i) {
            EXPECT_EQ(repeat[i].name, (*devices)[i].name);
            // These are pointers, so equality means that both listings share one stored string,
            // not just equal text.
            EXPECT_EQ(repeat[i].deviceId, (*devices)[i].deviceId);
        }
        first = (*devices)[0].deviceId;
        // The first listing is freed here and the control and second listing at the end of the
        // block. The id must still be readable after that, so it may not belong to any of them.
        devices.reset();
        again = repeat[0].deviceId;
    }
    EXPECT_EQ(first, again);
    EXPECT_EQ(std::wstring(first), L"hw:\u00dc");
}

TEST_F(DeviceControlWin32Test, NoDevicesAndAMovedFromFacadeListNothing)
{
    // An override with an empty list means no devices at all, which is not the same as having no
    // override.
    vell::audio::testing::SetRenderEndpointsOverride({});
    EXPECT_TRUE(DeviceControlWin32().GetOutputDevices().empty());

    vell::audio::testing::SetRenderEndpointsOverride({{"null", "Discard"}});
    DeviceControlWin32 source;
    DeviceControlWin32 target(std::move(source));
    EXPECT_TRUE(source.GetOutputDevices().empty());
    EXPECT_EQ(target.GetOutputDevices().size(), 1u);
    DeviceControlWin32 assigned;
    assigned = std::move(target);
    EXPECT_TRUE(target.GetOutputDevices().empty());
    EXPECT_EQ(assigned.GetOutputDevices().size(), 1u);
}

TEST_F(DeviceControlWin32Test, WithoutTheOverrideListsAlsaDevicesWithUniqueIds)
{
    ::testing::internal::CaptureStderr();
    const auto devices = DeviceControlWin32().GetOutputDevices();
    // ALSA's library reports its errors on stderr with this prefix, and listing devices must not
    // let them through.
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("ALSA lib"), std::string::npos);
    std::set<std::string> ids;
    std::set<std::string> names;
    for (const AudioDevice& device : devices) {
        EXPECT_FALSE(device.deviceIdString.empty());
        // The second member is false when the set already holds the value, so a repeated id or
        // name fails here.
        EXPECT_TRUE(ids.insert(device.deviceIdString).second) << device.deviceIdString;
        EXPECT_TRUE(names.insert(device.name).second) << device.name;
    }
    EXPECT_TRUE(ids.count("null")) << "ALSA always lists its null device";
}

} // namespace
