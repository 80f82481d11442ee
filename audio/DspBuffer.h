#pragma once

#include "DspBufferInterface.h"

#include <memory>
#include <string>

namespace vell_audio {

// A DspBufferInterface over one owned array. Making more room replaces the
// array with one of exactly the new size and drops its contents; the room
// never shrinks.
class DspBuffer : public DspBufferInterface {
public:
    explicit DspBuffer(std::string name);
    DspBuffer(DspBuffer&&) noexcept = default;
    DspBuffer& operator=(DspBuffer&&) noexcept = default;

    uint8_t* SetFrameCountAndReserve(uint32_t n) override;
    uint8_t* GetBuffer(uint32_t n) override;
    uint8_t* GetBufferAt(uint32_t frameIndex) override;
    uint32_t GetCapacityFrameCount() const override;
    uint32_t GetFrameCount() const override { return frameCount_; }
    uint32_t GetByteCount() const override;
    void ZeroFrom(uint32_t frameIndex) override;
    uint8_t* ClearAndReserve(uint32_t n) override;
    void SetFrameCount(uint32_t n) override { frameCount_ = n; }

    const std::string& GetName() const { return name_; }

private:
    void Reserve_(uint32_t frames);

    std::string name_;
    uint32_t frameCount_ = 0;
    uint32_t capacityBytes_ = 0;
    std::unique_ptr<uint8_t[]> data_;
};

} // namespace vell_audio
