/*
 * Checks the counts that relate content frames (unscaled) to output frames (scaled), where scaled
 * is unscaled divided by the scale. The cases cover rounding, the fraction kept behind a rounded
 * count, changes of scale and the refusal to mix scales. A last test pins what an output answers
 * for volume and device calls.
 */
#include "FormatOutput.h"

#include "vell_audio/AudioSampleOutputInterface.h"
#include "vell_audio/SampleCountBase.h"

#include <gtest/gtest.h>

using vell_audio::SampleCountBase;
using vell_audio::SampleCountComparisonError;

TEST(SampleCountBase, ScaledCountsRoundHalvesAwayFromZero)
{
    // For example 3 / 2.0 = 1.5 gives 2 and -1.5 gives -2, while 1 / 4.0 = 0.25 gives 0 and 10 /
    // 1.5 = 6.67 gives 7.
    const struct {
        long long unscaled;
        double scale;
        long long scaled;
    } cases[] = {
        {441, 1.0, 441}, {882, 2.0, 441}, {3, 2.0, 2}, {-3, 2.0, -2}, {1, 4.0, 0}, {441, 0.5, 882}, {10, 1.5, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SampleCountBase<>(c.unscaled, c.scale).GetScaled(), c.scaled) << c.unscaled << " at " << c.scale;
        EXPECT_EQ(SampleCountBase<>(c.unscaled, c.scale).GetUnscaled(), c.unscaled);
    }
    EXPECT_EQ(SampleCountBase<>().GetScale(), 1.0);
    EXPECT_EQ(SampleCountBase<>().GetUnscaled(), 0);
}

TEST(SampleCountBase, SettingTheScaledCountKeepsAFractionalUnscaledCount)
{
    SampleCountBase<> count(0, 1.25);
    count.SetScaled(3);
    EXPECT_EQ(count.GetScaled(), 3);
    EXPECT_EQ(count.GetUnscaled(), 4);
    // Had the count been stored as the rounded 4, this scale would give 16 instead of 15.
    count.SetScale(0.25);
    EXPECT_EQ(count.GetScaled(), 15); // 3.75 / 0.25: the unscaled count is exactly 3.75

    SampleCountBase<> tiny(0, 0.4);
    tiny.SetScaled(1); // 0.4 rounds to no frame
    // Unlike 3.75 above, a count that rounds to zero frames loses its fraction: a kept 0.4 would
    // give 0.4 / 0.1 = 4 here.
    tiny.SetScale(0.1);
    EXPECT_EQ(tiny.GetScaled(), 0);
    tiny.SetScaled(0);
    EXPECT_EQ(tiny.GetUnscaled(), 0);
}

TEST(SampleCountBase, AChangeOfScaleCanKeepTheScaledCount)
{
    SampleCountBase<> count(300, 1.5);
    EXPECT_EQ(count.GetScaled(), 200);
    // The unscaled count moves instead, to 200 * 2.0 = 400; a plain SetScale would keep 300 and
    // give 150.
    count.SetScalePreserveScaledSampleCount(2.0);
    EXPECT_EQ(count.GetScale(), 2.0);
    EXPECT_EQ(count.GetUnscaled(), 400);
    EXPECT_EQ(count.GetScaled(), 200);
}

TEST(SampleCountBase, ArithmeticAndComparisonNeedEqualScales)
{
    const SampleCountBase<> atOne(10, 1.0);
    const SampleCountBase<> atOneAndAHalf(10, 1.5);
    // Caught by hand, since EXPECT_THROW checks the type but not the message.
    try {
        (void)(atOneAndAHalf < atOne);
        ADD_FAILURE() << "compared counts of different scales";
    } catch (const SampleCountComparisonError& e) {
        EXPECT_STREQ(e.what(), "Scale Mismatch. Comparison Invalid.");
    }
    SampleCountBase<> sum = atOne;
    EXPECT_THROW(sum += atOneAndAHalf, SampleCountComparisonError);
    EXPECT_THROW(sum -= atOneAndAHalf, SampleCountComparisonError);
    EXPECT_THROW((void)(atOne > atOneAndAHalf), SampleCountComparisonError);
    EXPECT_THROW((void)(atOne - atOneAndAHalf), SampleCountComparisonError);

    const SampleCountBase<> nearlyOne(11, 1.0 + 1.0e-16);
    EXPECT_TRUE(atOne < nearlyOne);
    EXPECT_FALSE(atOne > nearlyOne);
    sum += nearlyOne;
    EXPECT_EQ(sum.GetUnscaled(), 21);
    sum -= SampleCountBase<>(5);
    EXPECT_EQ(sum.GetUnscaled(), 16);

    // The difference keeps fractions: 3.75 - 1.25 at scale 1.25 is 2 output frames.
    SampleCountBase<> a(0, 1.25);
    a.SetScaled(3);
    SampleCountBase<> b(0, 1.25);
    b.SetScaled(1);
    const SampleCountBase<> difference = a - b;
    EXPECT_EQ(difference.GetScaled(), 2);
    EXPECT_EQ(difference.GetScale(), 1.25);
}

TEST(AudioSampleOutputInterface, DefaultsOfTheVolumeAndDeviceOperations)
{
    FormatOutput output;
    EXPECT_FALSE(output.SetVolume(0.5));
    EXPECT_FALSE(output.SetVolume(0.5, vell_audio::SecondGain));
    // The refused 0.5 leaves no trace: the volume still reads as full.
    EXPECT_EQ(output.GetVolume(), 1.0);
    EXPECT_EQ(output.GetVolume(vell_audio::Combined), 1.0);
    try {
        output.SetOutputDeviceByUid("virtual");
        ADD_FAILURE() << "chose a device";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Not Implemented.");
    }
}
