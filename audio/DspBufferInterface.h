#pragma once

#include <cstdint>

namespace vell_audio {

// A named buffer of frames that only grows: its room is made once and reused.
class DspBufferInterface {
public:
    virtual ~DspBufferInterface() = default;

    // Frame count n, with room for n frames.
    virtual uint8_t* SetFrameCountAndReserve(uint32_t n) = 0;
    // For n other than 0 as SetFrameCountAndReserve; null while no room was ever made.
    virtual uint8_t* GetBuffer(uint32_t n) = 0;
    virtual uint8_t* GetBufferAt(uint32_t frameIndex) = 0;
    virtual uint32_t GetCapacityFrameCount() const = 0;
    virtual uint32_t GetFrameCount() const = 0;
    virtual uint32_t GetByteCount() const = 0;
    // Zeros the frames from frameIndex to the frame count.
    virtual void ZeroFrom(uint32_t frameIndex) = 0;
    // Frame count 0, with room for n frames.
    virtual uint8_t* ClearAndReserve(uint32_t n) = 0;
    // No allocation.
    virtual void SetFrameCount(uint32_t n) = 0;

    void SetBytesPerFrame(int32_t bytesPerFrame) { bytesPerFrame_ = bytesPerFrame; }

protected:
    int32_t bytesPerFrame_ = 4;
};

} // namespace vell_audio
