#pragma once

#include "FadeMode.h"

#include "vell_audio/SampleCountBase.h"

#include <cstdint>

namespace vell_audio {

// The fade of the current read: its mode, where its fade-in audio comes from
// and at which DSP factors, its lengths, and a crossfade that goes on across
// reads.
class FadeState {
public:
    FadeMode GetFadeMode() const { return fadeMode_; }
    void SetFadeMode(FadeMode mode) { fadeMode_ = mode; }
    int64_t GetFadeInSampleIndex() const { return fadeInSampleIndex_; }
    void SetFadeInSampleIndex(int64_t index) { fadeInSampleIndex_ = index; }
    const SampleCountBase<>& GetFadeInSampleCount() const { return fadeInSampleCount_; }
    void SetFadeInSampleCount(const SampleCountBase<>& count) { fadeInSampleCount_ = count; }
    const SampleCountBase<>& GetFadeOutSampleCount() const { return fadeOutSampleCount_; }
    void SetFadeOutSampleCount(const SampleCountBase<>& count) { fadeOutSampleCount_ = count; }
    const SampleCountBase<>& GetCountOfSamplesUntilFade() const { return countOfSamplesUntilFade_; }
    void SetCountOfSamplesUntilFade(const SampleCountBase<>& count) { countOfSamplesUntilFade_ = count; }
    void SetScaledCountOfSamplesUntilFade(int64_t frames) { countOfSamplesUntilFade_.SetScaled(frames); }
    double GetFadeInTempoScale() const { return fadeInTempoScale_; }
    void SetFadeInTempoScale(double tempoScale) { fadeInTempoScale_ = tempoScale; }
    int32_t GetFadeInPitchShiftHalfSteps() const { return fadeInPitchShiftHalfSteps_; }
    void SetFadeInPitchShiftHalfSteps(int32_t halfSteps) { fadeInPitchShiftHalfSteps_ = halfSteps; }
    bool GetShouldDoPartialCrossfade() const { return shouldDoPartialCrossfade_; }
    void SetShouldDoPartialCrossfade(bool value) { shouldDoPartialCrossfade_ = value; }
    int64_t GetPartialFadeSampleIndex() const { return partialFadeSampleIndex_; }
    void SetPartialFadeSampleIndex(int64_t index) { partialFadeSampleIndex_ = index; }
    int64_t GetTotalFadeSampleCount() const { return totalFadeSampleCount_; }
    void SetTotalFadeSampleCount(int64_t frames) { totalFadeSampleCount_ = frames; }
    bool GetShouldFadeIn() const { return shouldFadeIn_; }
    void SetShouldFadeIn(bool value) { shouldFadeIn_ = value; }
    bool GetFadeInToDspUsedFadeIn() const { return fadeInToDspUsedFadeIn_; }
    void SetFadeInToDspUsedFadeIn(bool value) { fadeInToDspUsedFadeIn_ = value; }

    // A look-ahead mode: the crossfade ends the read, into the audio before a jump's target.
    bool GetIsLookAhead() const;
    bool GetShouldDoFade() const;
    bool GetFadeInNeedsDsp() const;
    // The fade-in as long as the fade-out, at the fade-in's tempo scale.
    void UpdateFadeInSampleCount();
    // The fade-out as long as the fade-in.
    void UpdateFadeOutSampleCount();
    // Everything but the fade-out length back to its initial value.
    void ResetFullFade();
    void ResetPartialFade();
    // The read delivered fewer frames than requested: the frames before the
    // crossfade give way first, then the crossfade.
    void AdjustForShortSampleCount(const SampleCountBase<>& delivered, const SampleCountBase<>& requested);

private:
    FadeMode fadeMode_ = NoFade;
    int64_t fadeInSampleIndex_ = 0;
    SampleCountBase<> fadeInSampleCount_;
    SampleCountBase<> fadeOutSampleCount_;
    SampleCountBase<> countOfSamplesUntilFade_;
    double fadeInTempoScale_ = 1.0;
    int32_t fadeInPitchShiftHalfSteps_ = 0;
    bool shouldDoPartialCrossfade_ = false;
    int64_t partialFadeSampleIndex_ = 0;
    int64_t totalFadeSampleCount_ = 0;
    bool shouldFadeIn_ = false;
    bool fadeInToDspUsedFadeIn_ = true;
};

} // namespace vell_audio
