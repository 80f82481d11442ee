/*
 * Holds one array and its frame count, with the room kept in bytes, so that it stays right when
 * the frame size changes. The methods that may allocate go through Reserve_, and pointers handed
 * out earlier are invalid once it replaces the array.
 */
#include "DspBuffer.h"

#include <cstring>

namespace vell_audio {

DspBuffer::DspBuffer(std::string name) : name_(std::move(name)) {}

void DspBuffer::Reserve_(uint32_t frames)
{
    const uint32_t bytes = frames * static_cast<uint32_t>(bytesPerFrame_);
    // Enough room leaves the array and its contents alone; 441 frames of 4 bytes need 1764.
    if (bytes <= capacityBytes_)
        return;
    data_ = std::make_unique<uint8_t[]>(bytes);
    capacityBytes_ = bytes;
}

uint8_t* DspBuffer::SetFrameCountAndReserve(uint32_t n)
{
    Reserve_(n);
    frameCount_ = n;
    return data_.get();
}

uint8_t* DspBuffer::GetBuffer(uint32_t n)
{
    if (n != 0)
        return SetFrameCountAndReserve(n);
    return data_.get();
}

uint8_t* DspBuffer::GetBufferAt(uint32_t frameIndex)
{
    return GetBuffer(0) + static_cast<size_t>(frameIndex) * static_cast<size_t>(bytesPerFrame_);
}

uint32_t DspBuffer::GetCapacityFrameCount() const
{
    return capacityBytes_ / static_cast<uint32_t>(bytesPerFrame_);
}

uint32_t DspBuffer::GetByteCount() const
{
    return frameCount_ * static_cast<uint32_t>(bytesPerFrame_);
}

void DspBuffer::ZeroFrom(uint32_t frameIndex)
{
    // Also ends the call for an empty buffer, which may have no array yet.
    if (frameIndex >= frameCount_)
        return;
    std::memset(GetBufferAt(frameIndex), 0,
                static_cast<size_t>(frameCount_ - frameIndex) * static_cast<size_t>(bytesPerFrame_));
}

uint8_t* DspBuffer::ClearAndReserve(uint32_t n)
{
    Reserve_(n);
    frameCount_ = 0;
    return data_.get();
}

} // namespace vell_audio
