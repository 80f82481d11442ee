#pragma once

#include "BufferHandler.h"
#include "CrossfadeHandler.h"
#include "DspBuffer.h"
#include "DspHandler.h"
#include "FadeState.h"
#include "TempoScaleChanges.h"

#include "vell_audio/AudioFilterInterface.h"

#include <memory>

namespace vell_audio {

// Stands between the player and the output: to the output it is the player,
// to the player the output. Its own work is in the read: it plays the song
// at the tempo scale and transposition the player reports, through the
// time-stretch DSP, and hides every discontinuity (a seek while stopped, a
// jump, a change of the DSP factors) with a short fade or crossfade. Frames
// are 16-bit stereo.
class PitchTempoAudioFilter : public AudioFilterInterface {
public:
    // A DiracDsp when none is given.
    explicit PitchTempoAudioFilter(std::unique_ptr<DspInterface> dsp = nullptr);
    // Destroys an adopted output first: its threads call into this filter.
    ~PitchTempoAudioFilter() override;
    PitchTempoAudioFilter(const PitchTempoAudioFilter&) = delete;
    PitchTempoAudioFilter& operator=(const PitchTempoAudioFilter&) = delete;

    // Borrowed.
    void SetPlayer(AudioPlayerOutputInterface* player) override;
    // Borrowed.
    void SetOutput(AudioSampleOutputInterface* output) override;
    // SetOutput with an output this filter owns from now on.
    void AdoptOutput(std::unique_ptr<AudioSampleOutputInterface> output);

    // The fade of the last read.
    const FadeState& GetFadeState() const { return fadeState_; }

    // The player as the output sees it.
    bool HasPendingCaesura() override;
    bool CurrentSongIsAttacca() override;
    void GUINotifyCaesura() override;
    void ResetPlayer() override;
    bool GetJump() override;
    void ClearJump() override;
    bool GetJumpForVampRepeatOrCut() override;
    bool GetFermataCanceledCaesura() override;
    void Play() override;
    void AddToSampleIndex(int64_t frames) override;
    // In output frames at scale 1.0; the answer is content frames at the
    // tempo scale they play at, so that its scaled count is output frames.
    SampleCountBase<> GetNextReadSampleCount(SampleCountBase<> wanted) override;
    bool GetUserRequestedSeek() override;
    bool GetSeekRequestedWhileNotPlay() override;
    int64_t GetNextCaesuraSampleIndex(int64_t from) override;
    bool GetJumpIsNext() override;
    bool GetCutToEndOfSongIsNext() override;
    void ProcessLoopEventsAtCurrentTickIndex() override;
    int64_t GetSampleIndex() override;
    void PauseAndClearApproachingStop() override;
    void NotifyApproachingStop() override;
    uint32_t GetLastJumpSampleIndex() override;
    int64_t GetJumpTargetSampleIndex() override;
    void LoadNextSongAttacca() override;
    bool GetAttaccaHasOccurred() override;
    bool OnCaesuraStop() override;
    void NotifyOutputHasStopped() override;
    std::recursive_mutex& GetSeekLock() override;
    int64_t ReadSamplesAt(int64_t start, int64_t* ioFrames, void* dst) override;
    int64_t ReadSamples(SampleCountBase<>* count, void* dst) override;
    void GetDspFactorsAtCurrentTickIndex(double* tempoScale, int* halfSteps) override;
    void GetDspFactorsAtCurrentSampleIndex(double* tempoScale, int* halfSteps) override;
    void GetDspFactorsAt(int64_t sampleIndex, double* tempoScale, int* halfSteps) override;
    // Holds the player's seek lock: it waits for the segment being filled.
    void ResetFilter() override;
    void AdjustNextJumpSampleIndex(int64_t delta) override;
    void SkipAheadSamplesOnNextJump(uint32_t frames) override;
    void ResetForRecovery(int64_t sampleIndex, int64_t framesDone) override;
    void ResetForRecoveryAdvance(int64_t sampleIndex, int64_t framesDone) override;

    // The output as the player sees it.
    void FillOutputBuffers() override;
    // In content frames.
    int64_t GetElapsedSampleCount() const override;
    uint32_t GetSampleRateHz() const override;
    bool GetOutputShouldRun() const override;
    void Pause() override;
    void ResetOutput() override;
    void Start() override;
    bool Stop(bool wait) override;
    kit::Flag& SetAndRetrieveSeekFlag() override;
    void PrepareForExit() override;
    using AudioSampleOutputInterface::GetVolume;
    using AudioSampleOutputInterface::SetVolume;
    bool SetVolume(double value, VolumeType type) override;
    double GetVolume(VolumeType type) override;
    void SetOutputDeviceByUid(const char* uid) override;
    bool GetOutputIsRunning() const override;
    bool IsCompatibleWithContent(const AudioSampleContent& content, std::string& message) const override;
    uint8_t GetChannelCount() const override;
    uint8_t GetBitsPerChannel() const override;
    uint8_t GetBytesPerSample() const override;

private:
    void ResetDsp();
    void DetermineFadeState(double tempoScale, int32_t halfSteps);
    void PrepareForLookAheadCrossfade(const SampleCountBase<>& count);
    void PrepareForFadeInLookAheadCrossfade(const SampleCountBase<>& count);
    void PrepareForFadeInDsp(const SampleCountBase<>& count);
    bool PrepareForPostJumpCrossfade(const SampleCountBase<>& count);
    bool PrepareForDspCrossfade();
    SampleCountBase<> LoadPostJumpFadeOutSamples(SampleCountBase<> count);
    SampleCountBase<> LoadDspCrossfadeFadeOutSamples();
    SampleCountBase<> LoadFadeOutSamplesFromBuffered(const SampleCountBase<>& count);
    SampleCountBase<> LoadFadeOutSamplesFromUnbuffered(int64_t index, const SampleCountBase<>& count);
    // Reads frames at index into buffer; returns the frames delivered.
    int64_t FillBufferWithReadSamplesAt(DspBufferInterface& buffer, int64_t index, int64_t frames);
    int64_t ReadSamplesWithDefaultDsp(bool fade, SampleCountBase<>& count, uint8_t* dst);
    void OutputToBuffer(bool doCrossfade, const SampleCountBase<>& count, const SampleCountBase<>& start,
                        const SampleCountBase<>& fadeLength, uint8_t* dst);
    int64_t DoLookAheadFadeWithDefaultDsp(uint8_t* dst);
    void DoLookAheadFadeWithDsp(uint8_t* dst);
    void ProcessFadeInSamplesToFadeInBuffer(const SampleCountBase<>& count);
    int64_t ProcessSamplesFromNotPreBuffered(SampleCountBase<>& count, int64_t startIndex, double tempoScale,
                                             int32_t halfSteps, bool isFadeIn);
    int64_t ProcessSamplesFromPreBuffered(SampleCountBase<>& count, double tempoScale, int32_t halfSteps);
    void LimitSampleCountToPreBuffered(SampleCountBase<>& in);
    void PreBufferSamplesToDspInputBuffer(int64_t wanted, int64_t offset, double tempoScale, int32_t halfSteps);
    // Frames of silence; returns their bytes.
    int64_t WriteZerosToBuffer(int64_t frames, void* dst);
    int64_t Bytes_(int64_t frames) const { return frames * bytesPerFrame_; }

    AudioPlayerOutputInterface* player_ = nullptr;
    AudioSampleOutputInterface* output_ = nullptr;
    DspHandler dspHandler_;
    BufferHandler bufferHandler_;
    TempoScaleChanges tempoScaleChanges_;
    DspBuffer dspInputBuffer_{"DspInputBuffer"};
    DspBuffer dspOutputBuffer_{"DspOutputBuffer"};
    FadeState fadeState_;
    CrossfadeHandler crossfadeHandler_{fadeState_};
    int64_t sampleIndex_ = 0;
    int64_t savedSampleIndex_ = 0;
    uint8_t bytesPerFrame_ = 4;
    // Last: destroyed first, while everything its threads call still exists.
    std::unique_ptr<AudioSampleOutputInterface> ownedOutput_;
};

} // namespace vell_audio
