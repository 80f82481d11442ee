/*
 * Turns tempo scale and half steps into the kit's duration and frequency factors and forwards
 * counting and processing to one kit instance, built for an output's sample rate and channel
 * count. Two conversions are searched for by repeated counting: one looks for the input that gives
 * an exact output count, the other for an output count that leads back to a given input. The
 * searches call other locking methods while they hold the lock, which is why it is recursive.
 */
#include "DiracDsp.h"

#include "vell_audio/AudioSampleOutputInterface.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace vell_audio {
namespace {

// A search that does not meet its target by then never will: the DSP's
// counts jump by more than one frame there.
constexpr int kMostSearchRounds = 10000;

// The way of a search's last move: turning round means that the target was passed.
enum class Direction { None, Up, Down };

} // namespace

DiracDsp::DiracDsp(const AudioSampleOutputInterface* output)
{
    if (output != nullptr) {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        Load_(*output);
    }
}

DiracDsp::~DiracDsp() = default;

// Callers hold lock_, as the instance and its latency have to change together.
void DiracDsp::Load_(const AudioSampleOutputInterface& output)
{
    instance_ = std::make_unique<StretchKit>(output.GetSampleRateHz(), output.GetChannelCount());
    latencyFrameCount_ = StretchKit::GetLatencyFrameCount(output.GetSampleRateHz());
}

void DiracDsp::ReloadDsp(const AudioSampleOutputInterface* output)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    instance_.reset();
    if (output != nullptr)
        Load_(*output);
}

void DiracDsp::Reset(bool)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (instance_)
        instance_->Reset();
}

int64_t DiracDsp::GetLatencyFrameCount()
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return latencyFrameCount_;
}

uint64_t DiracDsp::GetUnderrunFrameCount() const
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return instance_ ? instance_->GetUnderrunFrameCount() : 0;
}

double DiracDsp::TempoScaleToDurationMultiplier(double tempoScale)
{
    return 1.0 / tempoScale;
}

double DiracDsp::PitchShiftHalfStepsToFrequencyMultiplier(int32_t halfSteps)
{
    // An octave is 12 half steps: 12 gives 2.0 and -12 gives 0.5.
    return std::pow(2.0, halfSteps / 12.0);
}

int64_t DiracDsp::GetMaxOutputBufferFramesRequired(double tempoScale, int32_t halfSteps, int64_t frames) const
{
    return StretchKit::GetMaximumOutputFrameCount(TempoScaleToDurationMultiplier(tempoScale),
                                                  PitchShiftHalfStepsToFrequencyMultiplier(halfSteps), frames);
}

int64_t DiracDsp::GetScaledSampleCount(double tempoScale, int32_t halfSteps, int64_t inputFrames) const
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (inputFrames == 0 || !instance_)
        return 0;
    return instance_->GetOutputFrameCount(TempoScaleToDurationMultiplier(tempoScale),
                                          PitchShiftHalfStepsToFrequencyMultiplier(halfSteps), inputFrames);
}

int64_t DiracDsp::ProcessSamples(double tempoScale, int32_t halfSteps, int64_t inputFrames, void* in,
                                 void* out) const
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (inputFrames == 0 || !instance_)
        return 0;
    return instance_->Process(TempoScaleToDurationMultiplier(tempoScale),
                              PitchShiftHalfStepsToFrequencyMultiplier(halfSteps), static_cast<const int16_t*>(in),
                              static_cast<int16_t*>(out), inputFrames);
}

int64_t DiracDsp::GetUnscaledSampleCount(double tempoScale, int32_t halfSteps, int64_t outputFrames,
                                         double* outScale) const
{
    if (outputFrames == 0)
        return 0;
    // Held for the whole search, so that no reload swaps the instance between two rounds.
    std::lock_guard<std::recursive_mutex> lock(lock_);
    // The first guess: 3 output frames at tempo 1.25 need 3.75, rounded to 4 input frames, and the
    // scale below becomes 4 / 3 to match the rounded count.
    int64_t count = std::llround(static_cast<double>(outputFrames) * tempoScale);
    if (count == 0)
        return 0;
    double scale = static_cast<double>(count) / static_cast<double>(outputFrames);
    double step = 0.001;
    Direction last = Direction::None;
    int64_t closestCount = count;
    double closestScale = scale;
    int64_t closestDistance = std::numeric_limits<int64_t>::max();
    for (int round = 0; round < kMostSearchRounds; ++round) {
        const int64_t scaled = GetScaledSampleCount(scale, halfSteps, count);
        if (scaled == outputFrames) {
            closestCount = count;
            closestScale = scale;
            break;
        }
        // Remembered for the case that no round is exact; a tie keeps the earlier find.
        if (std::llabs(scaled - outputFrames) < closestDistance) {
            closestDistance = std::llabs(scaled - outputFrames);
            closestCount = count;
            closestScale = scale;
        }
        // Too little output: a lower tempo stretches the same input further. At 0.5 the scale
        // cannot go lower, so one more input frame is tried instead.
        if (scaled < outputFrames) {
            if (scale <= 0.5) {
                scale = 0.5;
                ++count;
            } else {
                // The scale last moved the other way and passed the target, so a halved step
                // closes in on it.
                if (last == Direction::Up)
                    step /= 2;
                scale = std::max(scale / (1 + step), 0.5);
                last = Direction::Down;
            }
        } else if (scale >= 2) {
            scale = 2;
            --count;
        } else {
            if (last == Direction::Down)
                step /= 2;
            scale = std::min(scale * (1 + step), 2.0);
            last = Direction::Up;
        }
    }
    // Written only here: the returns of 0 above leave *outScale as it was.
    if (outScale != nullptr)
        *outScale = closestScale;
    return closestCount;
}

// Searches for the output count that GetUnscaledSampleCount maps back to exactly unscaled frames,
// starting from the plain scaled count. When two neighbours lie on either side of it, the search
// ends on the lower one: if 10 gives too little and 11 too much, coming from 10 steps up and back,
// and coming from 11 steps down and stops.
void DiracDsp::GetConvertibleScaledSampleCount(uint32_t unscaled, int64_t* ioScaled, double tempoScale,
                                               int32_t halfSteps, double* outScale)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    *ioScaled = GetScaledSampleCount(tempoScale, halfSteps, unscaled);
    Direction last = Direction::None;
    while (*ioScaled != 0) {
        const int64_t back = GetUnscaledSampleCount(tempoScale, halfSteps, *ioScaled, outScale);
        if (back < unscaled) {
            if (last == Direction::Down)
                break;
            ++*ioScaled;
            last = Direction::Up;
        } else if (back > unscaled) {
            --*ioScaled;
            if (last == Direction::Up)
                break;
            last = Direction::Down;
        } else {
            break;
        }
    }
}

} // namespace vell_audio
