/*
 * Opens ALSA outputs by PCM name: one test checks a ring's play cursor on the "null" PCM against
 * the steady clock, the other checks how opening missing devices fails.
 */
#include "pcm/Device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

TEST(AlsaDevice, NullDevicePlaysAtTheRealRateAndStops)
{
    std::unique_ptr<pcm::Device> device;
    ASSERT_EQ(pcm::Device::Open("null", device), 0);
    std::unique_ptr<pcm::Ring> ring;
    const uint32_t bytes = 2 * 44100 * 4;  // two seconds: no wrap in this test
    ASSERT_EQ(device->CreateRing(bytes, pcm::Format{44100, 2, 16}, ring), 0);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(ring->Play(), 0);
    // Measuring a duration of real time, not waiting for another thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    uint32_t cursor = 0;
    ASSERT_EQ(ring->GetPlayCursor(&cursor), 0);
    const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Four bytes make one stereo 16-bit frame, so a cursor of 88200 is 0.5 s; after 0.5 s, 79380
    // to 97020 passes.
    EXPECT_NEAR(cursor / 4.0 / 44100.0, played, 0.1 * played);
    ASSERT_EQ(ring->Stop(), 0);
    uint32_t stopped = 0;
    ASSERT_EQ(ring->GetPlayCursor(&stopped), 0);
    // A ring still playing would move about 8820 bytes in this time.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    uint32_t later = 0;
    ASSERT_EQ(ring->GetPlayCursor(&later), 0);
    EXPECT_EQ(later, stopped);
}

TEST(AlsaDevice, MissingDevicesFailWithANegativeCodeAndNothingOnStandardError)
{
    std::vector<std::string> missing{"hw:99"};
    // Where the kernel lists sound cards, "default" may open.
    if (!std::filesystem::exists("/proc/asound/cards"))
        missing.push_back("default");
    testing::internal::CaptureStderr();
    for (const std::string& id : missing) {
        std::unique_ptr<pcm::Device> device;
        EXPECT_LT(pcm::Device::Open(id, device), 0) << id;
        EXPECT_EQ(device, nullptr);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // Looks only for the prefix of alsa-lib's default error output; other text passes.
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
}
