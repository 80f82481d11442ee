#pragma once

#include "VellAudioBuffer.h"

#include <cstdint>
#include <memory>

namespace vell_audio {

// The staging memory of one of the output's three segments, filled here and
// then copied into the device buffer at segmentIndex x capacity.
class VellAudioBufferImpl final : public VellAudioBuffer {
public:
    VellAudioBufferImpl(uint32_t capacityBytes, uint8_t segmentIndex);

    uint8_t* GetData() override { return data_.get(); }
    uint32_t GetCapacityBytes() const override { return capacityBytes_; }
    uint32_t GetFilledBytes() const override { return filledBytes_; }
    void SetFilledBytes(uint32_t bytes) override { filledBytes_ = bytes; }
    uint8_t GetSegmentIndex() const { return segmentIndex_; }

private:
    std::unique_ptr<uint8_t[]> data_;
    uint32_t capacityBytes_;
    uint32_t filledBytes_ = 0;
    uint8_t segmentIndex_;
};

} // namespace vell_audio
