#include "PeakLimiter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using vell_midi::PeakLimiter;

namespace {

constexpr float kCeiling = 0.5f;
// 20 dB a second at 1,000 frames a second: 10 dB back in 500 frames.
PeakLimiter MakeLimiter() { return PeakLimiter(kCeiling, 1000.0f, 20.0f); }

}  // namespace

TEST(PeakLimiter, PassesQuietBlocksUntouched)
{
    PeakLimiter limiter = MakeLimiter();
    std::array<float, 4> left = {0.1f, -0.5f, 0.3f, 0.0f};
    std::array<float, 4> right = {-0.2f, 0.4f, 0.5f, -0.499f};
    const auto leftIn = left;
    const auto rightIn = right;
    limiter.Process(left.data(), right.data(), 4);
    EXPECT_EQ(left, leftIn);
    EXPECT_EQ(right, rightIn);
    EXPECT_EQ(limiter.GetGain(), 1.0f);
}

// A peak of 2.0 at the block's third frame: the gain is down to 0.25 by then, on both
// channels, and no frame before it is let above the ceiling.
TEST(PeakLimiter, HoldsALoudBlockToTheCeilingFromItsPeakOnAndComesBackSteadily)
{
    PeakLimiter limiter = MakeLimiter();
    std::array<float, 4> left = {0.6f, 1.0f, 2.0f, 1.0f};
    std::array<float, 4> right = {0.0f, 0.0f, -1.0f, 0.2f};
    limiter.Process(left.data(), right.data(), 4);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_LE(std::fabs(left[i]), kCeiling + 1e-6f) << i;
    EXPECT_NEAR(left[2], 0.5f, 1e-6f);
    EXPECT_NEAR(right[2], -0.25f, 1e-6f);
    EXPECT_NEAR(left[3], 0.25f, 1e-6f);
    EXPECT_NEAR(limiter.GetGain(), 0.25f, 1e-6f);

    // Quiet blocks: 500 frames bring 10 dB back, 0.25 to 0.79; about 602 frames in all, to 1 exactly.
    std::array<float, 100> quietLeft{};
    std::array<float, 100> quietRight{};
    for (int block = 0; block < 5; ++block)
        limiter.Process(quietLeft.data(), quietRight.data(), 100);
    EXPECT_NEAR(limiter.GetGain(), 0.7906f, 1e-3f);
    limiter.Process(quietLeft.data(), quietRight.data(), 100);
    EXPECT_LT(limiter.GetGain(), 1.0f);
    limiter.Process(quietLeft.data(), quietRight.data(), 100);
    EXPECT_EQ(limiter.GetGain(), 1.0f);
}
