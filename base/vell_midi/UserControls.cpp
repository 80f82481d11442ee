#include "vell_midi/UserControls.h"

#include <algorithm>
#include <cmath>

namespace vell_midi {
namespace {

constexpr double kTempoStep = 0.01;
constexpr double kSlowestScale = 0.5;
constexpr double kFastestScale = 2.0;

} // namespace

double UserControls::IncreaseTempo()
{
    return StepTempo_(kTempoStep);
}

double UserControls::DecreaseTempo()
{
    return StepTempo_(-kTempoStep);
}

void UserControls::SetTransposition(int halfSteps)
{
    transposition_.store(halfSteps);
    transpositionChanged_.store(true);
}

double UserControls::StepTempo_(double step)
{
    double scale = tempoScale_.load();
    double next = 0.0;
    do {
        // Whole percents, so that repeated steps do not drift away from the displayed value.
        next = std::clamp(std::round((scale + step) * 100.0) / 100.0, kSlowestScale, kFastestScale);
    } while (!tempoScale_.compare_exchange_weak(scale, next));
    return next;
}

} // namespace vell_midi
