#include "DiracDsp.h"
#include "TempoScaleChanges.h"

#include <gtest/gtest.h>

#include <cmath>

using vell_audio::TempoScaleChanges;

namespace {

// A DiracDsp whose counts are scripted: the input divided by the tempo scale,
// optionally only in even numbers. Counts how often it was asked.
class CountingDsp : public vell_audio::DiracDsp {
public:
    explicit CountingDsp(bool evenOnly = false) : evenOnly_(evenOnly) {}

    int64_t GetScaledSampleCount(double tempoScale, int32_t, int64_t inputFrames) const override
    {
        ++queries;
        const auto frames = static_cast<int64_t>(std::floor(static_cast<double>(inputFrames) / tempoScale));
        return evenOnly_ ? frames / 2 * 2 : frames;
    }

    mutable int queries = 0;

private:
    const bool evenOnly_;
};

} // namespace

TEST(DiracDsp, TheInputForATargetIsFoundByMovingTheTempoScale)
{
    CountingDsp halving;
    double scale = 0;
    EXPECT_EQ(halving.GetUnscaledSampleCount(2.0, 0, 0, &scale), 0);
    EXPECT_EQ(halving.queries, 0);

    EXPECT_EQ(halving.GetUnscaledSampleCount(2.0, 0, 441, &scale), 882);
    EXPECT_EQ(scale, 2.0);
    EXPECT_EQ(halving.queries, 1);

    int64_t scaled = 0;
    halving.GetConvertibleScaledSampleCount(882, &scaled, 2.0, 0, &scale);
    EXPECT_EQ(scaled, 441);

    // Counts that jump by two never meet an odd target: the search gives up
    // with the closest it found.
    CountingDsp jumping(true);
    const int64_t input = jumping.GetUnscaledSampleCount(1.25, 0, 441, &scale);
    EXPECT_EQ(jumping.queries, 10000);
    EXPECT_EQ(std::llabs(jumping.GetScaledSampleCount(scale, 0, input) - 441), 1);
}

TEST(TempoScaleChanges, AScaleIsRecordedOnlyWhenItChanges)
{
    TempoScaleChanges changes;
    EXPECT_TRUE(changes.RegisterTempoScale(0, 1.0));
    EXPECT_FALSE(changes.RegisterTempoScale(1000, 1.0)); // nothing recorded
    EXPECT_TRUE(changes.RegisterTempoScale(44100, 2.0));
    EXPECT_TRUE(changes.RegisterTempoScale(44100, 1.5)); // the same frame: the scale is replaced
    EXPECT_EQ(changes.GetUnscaledSampleCount(44100), 44100);
    EXPECT_EQ(changes.GetUnscaledSampleCount(44200), 44250);
}

TEST(TempoScaleChanges, OutputFramesMapToContentFramesAcrossChanges)
{
    TempoScaleChanges changes;
    changes.RegisterTempoScale(0, 1.0);
    changes.RegisterTempoScale(44100, 2.0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(changes.GetUnscaledSampleCount(22050), 22050);
    EXPECT_EQ(changes.GetUnscaledSampleCount(44100), 44100);
    for (const int64_t n : {1, 100, 4410, 44100})
        EXPECT_EQ(changes.GetUnscaledSampleCount(44100 + n), 44100 + 2 * n) << n;
    // Below the reference (after the output was reset): answered after a silent retry.
    EXPECT_EQ(changes.GetUnscaledSampleCount(1000), 1000);
    EXPECT_EQ(changes.GetUnscaledSampleCount(44110), 44120);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    changes.Reset();
    EXPECT_EQ(changes.GetUnscaledSampleCount(5000), 5000);

    // Many queries gather no rounding: each answer is the exact one.
    changes.RegisterTempoScale(0, 1.25);
    for (int64_t scaled = 441; scaled <= 441 * 100; scaled += 441)
        ASSERT_EQ(changes.GetUnscaledSampleCount(scaled), std::llround(static_cast<double>(scaled) * 1.25)) << scaled;
}

TEST(TempoScaleChanges, ARecordThatCannotAnswerReportsAndGivesZero)
{
    TempoScaleChanges changes;
    changes.RegisterTempoScale(0, 1.0);
    changes.RegisterTempoScale(100, 2.0);
    changes.RegisterTempoScale(50, 1.5); // not increasing
    testing::internal::CaptureStdout();
    EXPECT_EQ(changes.GetUnscaledSampleCount(300), 0);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console.rfind("[Error] TempoScaleChanges::GetUnscaledSampleCount(300) unable to recover from "
                            "ReferenceStateError: This TempoScaleChange does not have an increasing sample index.",
                            0),
              0u)
        << console;
    EXPECT_NE(console.find("changes_.size() = 3\n  last 5 TempoScaleChanges:\n    TempoScaleChange(50, 1.5)\n    "
                           "TempoScaleChange(100, 2)\n    TempoScaleChange(0, 1)\n"),
              std::string::npos)
        << console;

    // Recovery to frame 60 forgets the change at 100: 50 frames at 1.0, then 1.5.
    changes.RecoveryReset(60);
    EXPECT_EQ(changes.GetUnscaledSampleCount(300), 50 + 375);
}
