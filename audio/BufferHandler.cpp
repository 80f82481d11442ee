/*
 * Tracks a window of read-ahead frames: reads advance its end and consumption its start, so start
 * index plus unscaled count equals the next read index.
 */
#include "BufferHandler.h"

#include <cmath>

namespace vell_audio {

void BufferHandler::SetStartSampleIndex(int64_t index)
{
    startSampleIndex_ = index;
    nextReadSampleIndex_ = index;
    // The fresh count loses any scale set earlier, so SetTempoScale has to come after this call.
    bufferedSampleCount_ = SampleCountBase<>();
}

void BufferHandler::SetTempoScale(double tempoScale)
{
    tempoScale_ = tempoScale;
    bufferedSampleCount_.SetScale(tempoScale);
}

void BufferHandler::SetIsBuffered(bool value)
{
    if (!value) {
        *this = BufferHandler();
        return;
    }
    isBuffered_ = true;
}

void BufferHandler::AddToBufferedSampleCount(int64_t frames)
{
    nextReadSampleIndex_ += frames;
    bufferedSampleCount_.AddToUnscaledSampleCount(frames);
}

void BufferHandler::ReportConsumedSampleCount(int64_t frames)
{
    startSampleIndex_ += frames;
    bufferedSampleCount_.AddToUnscaledSampleCount(-frames);
    // Consuming 500 of 500 frames, or more, also returns both indices to 0 and the tempo scale to
    // 1.0.
    if (bufferedSampleCount_.GetUnscaled() <= 0)
        *this = BufferHandler();
}

bool BufferHandler::GetDspHasChanged(double tempoScale, int32_t halfSteps) const
{
    // After a reset the comparison is against scale 1.0 and shift 0.
    return std::fabs(tempoScale - tempoScale_) >= 2.220446049250313e-16 || halfSteps != pitchShift_;
}

} // namespace vell_audio
