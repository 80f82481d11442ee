#pragma once

#include "vell_audio/AudioSampleOutputInterface.h"

// An output that has a format and nothing else: for the DSP and the filter
// driven by hand, without threads or a device.
class FormatOutput final : public vell_audio::AudioSampleOutputInterface {
public:
    explicit FormatOutput(uint32_t rate = 44100) : rate_(rate) {}

    void FillOutputBuffers() override {}
    int64_t GetElapsedSampleCount() const override { return elapsed; }
    uint32_t GetSampleRateHz() const override { return rate_; }
    bool GetOutputShouldRun() const override { return false; }
    void Pause() override {}
    void ResetOutput() override {}
    void Start() override {}
    bool Stop(bool) override { return true; }
    kit::Flag& SetAndRetrieveSeekFlag() override { return seekFlag_; }
    void PrepareForExit() override {}
    bool GetOutputIsRunning() const override { return false; }
    bool IsCompatibleWithContent(const vell_audio::AudioSampleContent&, std::string&) const override { return true; }
    uint8_t GetChannelCount() const override { return 2; }
    uint8_t GetBitsPerChannel() const override { return 16; }
    uint8_t GetBytesPerSample() const override { return 4; }

    // What GetElapsedSampleCount reports.
    int64_t elapsed = 0;

private:
    uint32_t rate_;
    kit::Flag seekFlag_{"formatOutputSeekFlag"};
};
