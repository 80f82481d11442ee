#pragma once

#include "vell_audio/SampleCountBase.h"

#include <cstdint>

namespace vell_audio {

// The bookkeeping of the DSP input read ahead of the player's position: where
// it starts and ends, how much of it is not consumed yet, and the DSP factors
// it was read for.
class BufferHandler {
public:
    int64_t GetNextReadSampleIndex() const { return nextReadSampleIndex_; }
    int64_t GetStartSampleIndex() const { return startSampleIndex_; }
    const SampleCountBase<>& GetSampleCount() const { return bufferedSampleCount_; }
    int64_t GetUnscaledSampleCount() const { return bufferedSampleCount_.GetUnscaled(); }
    double GetTempoScale() const { return tempoScale_; }
    int32_t GetPitchShift() const { return pitchShift_; }
    bool GetIsBuffered() const { return isBuffered_; }
    // The read-ahead ran into the end of the song (or a caesura) and was
    // completed with silence.
    bool GetIsPadded() const { return isPadded_; }

    // The read-ahead starts afresh at index.
    void SetStartSampleIndex(int64_t index);
    void SetTempoScale(double tempoScale);
    void SetPitchShift(int32_t halfSteps) { pitchShift_ = halfSteps; }
    void SetIsPadded(bool value) { isPadded_ = value; }
    // False forgets everything.
    void SetIsBuffered(bool value);
    void AddToBufferedSampleCount(int64_t frames);
    // Consuming everything read ahead forgets everything.
    void ReportConsumedSampleCount(int64_t frames);
    bool GetDspHasChanged(double tempoScale, int32_t halfSteps) const;

private:
    int64_t nextReadSampleIndex_ = 0;
    int64_t startSampleIndex_ = 0;
    SampleCountBase<> bufferedSampleCount_;
    double tempoScale_ = 1.0;
    int32_t pitchShift_ = 0;
    bool isBuffered_ = false;
    bool isPadded_ = false;
};

} // namespace vell_audio
