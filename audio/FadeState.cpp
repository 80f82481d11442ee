/*
 * Keeps the two sides of a crossfade equally long in output frames, although each counts its
 * content at its own tempo scale, and shortens both when a read comes up short. ResetFullFade and
 * ResetPartialFade are separate so that a crossfade carried across reads can outlive the state of
 * one read.
 */
#include "FadeState.h"

#include <cmath>

namespace vell_audio {

bool FadeState::GetIsLookAhead() const
{
    return fadeMode_ == FadeInLookAheadCrossfade || fadeMode_ == LookAheadCrossfade;
}

bool FadeState::GetShouldDoFade() const
{
    if (fadeMode_ == FadeInWithDsp)
        return fadeInToDspUsedFadeIn_;
    return fadeMode_ != NoFade || shouldDoPartialCrossfade_;
}

bool FadeState::GetFadeInNeedsDsp() const
{
    return std::fabs(fadeInTempoScale_ - 1.0) >= 2.220446049250313e-16 || fadeInPitchShiftHalfSteps_ != 0;
}

void FadeState::UpdateFadeInSampleCount()
{
    fadeInSampleCount_ = SampleCountBase<>(0, fadeInTempoScale_);
    fadeInSampleCount_.SetScaled(fadeOutSampleCount_.GetScaled());
}

void FadeState::UpdateFadeOutSampleCount()
{
    fadeOutSampleCount_.SetScaled(fadeInSampleCount_.GetScaled());
}

void FadeState::ResetFullFade()
{
    fadeMode_ = NoFade;
    fadeInSampleIndex_ = 0;
    fadeInSampleCount_ = SampleCountBase<>();
    countOfSamplesUntilFade_ = SampleCountBase<>();
    fadeInTempoScale_ = 1.0;
    fadeInPitchShiftHalfSteps_ = 0;
    shouldFadeIn_ = false;
}

void FadeState::ResetPartialFade()
{
    shouldDoPartialCrossfade_ = false;
    partialFadeSampleIndex_ = 0;
    totalFadeSampleCount_ = 0;
}

void FadeState::AdjustForShortSampleCount(const SampleCountBase<>& delivered, const SampleCountBase<>& requested)
{
    if (!(delivered < requested))
        return;
    // Take a request of 1000 frames at scale 1.0 with 559 before a 441-frame crossfade. If 700
    // arrive, 259 remain before it; if 400 arrive, the count falls to -41 and the crossfade
    // shrinks to 400.
    countOfSamplesUntilFade_ -= requested - delivered;
    const SampleCountBase<> none(0, countOfSamplesUntilFade_.GetScale());
    if (countOfSamplesUntilFade_ < none) {
        // The crossfade takes what the frames before it could not.
        fadeOutSampleCount_ -= none - countOfSamplesUntilFade_;
        countOfSamplesUntilFade_ = none;
        UpdateFadeInSampleCount();
    }
}

} // namespace vell_audio
