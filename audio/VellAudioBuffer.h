#pragma once

#include <cstdint>

namespace vell_audio {

// One output segment's memory as the filling sees it.
class VellAudioBuffer {
public:
    virtual ~VellAudioBuffer() = default;

    virtual uint8_t* GetData() = 0;
    virtual uint32_t GetCapacityBytes() const = 0;
    virtual uint32_t GetFilledBytes() const = 0;
    virtual void SetFilledBytes(uint32_t bytes) = 0;
};

} // namespace vell_audio
