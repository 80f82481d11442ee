#pragma once

#include "DspBuffer.h"
#include "FadeState.h"

#include <cstdint>
#include <functional>

namespace vell_audio {

// The fade-out and fade-in buffers of the filter's fades, crossfaded as the
// fade state says.
class CrossfadeHandler {
public:
    explicit CrossfadeHandler(FadeState& fadeState);
    CrossfadeHandler(CrossfadeHandler&&) noexcept = default;

    // Gives both buffers the frame size and room for a standard fade.
    void SetBytesPerFrame(uint8_t bytesPerFrame);
    DspBuffer& GetFadeOutBuffer() { return fadeOutBuffer_; }
    DspBuffer& GetFadeInBuffer() { return fadeInBuffer_; }
    uint8_t* GetFadeOutBufferData() { return fadeOutBuffer_.GetBuffer(0); }
    uint8_t* GetFadeOutBufferDataWithSize(uint32_t frames) { return fadeOutBuffer_.SetFrameCountAndReserve(frames); }
    uint8_t* GetFadeInBufferDataWithSize(uint32_t frames) { return fadeInBuffer_.SetFrameCountAndReserve(frames); }
    uint32_t GetFadeOutBufferFrameCount() const { return fadeOutBuffer_.GetFrameCount(); }
    uint32_t GetFadeInBufferFrameCount() const { return fadeInBuffer_.GetFrameCount(); }
    void SetFadeOutBufferFrameCount(uint32_t frames) { fadeOutBuffer_.SetFrameCount(frames); }
    void SetFadeInBufferFrameCount(uint32_t frames) { fadeInBuffer_.SetFrameCount(frames); }
    void SetFadeOutBufferToDefaultSize();
    // Silence as long as the fade-out.
    void FillFadeOutBufferWithZeros();
    // Silence as long as the fade-in.
    void FillFadeInBufferWithZeros();
    void DoCrossfade(uint8_t* dst, int64_t count);
    // Crossfades from the fade-out buffer into source's frames from *position
    // on, into dst: the whole fade, the part of it that *remaining allows, or
    // the rest of a fade begun in an earlier read. Moves *position and
    // *remaining on and returns the frames written.
    int64_t DoCrossfadeToBuffer(int64_t* remaining, int64_t* position, int64_t fadeLength, void* dst,
                                DspBufferInterface& source);

private:
    DspBuffer fadeOutBuffer_{"FadeOutBuffer"};
    DspBuffer fadeInBuffer_{"FadeInBuffer"};
    std::reference_wrapper<FadeState> fadeState_;
};

} // namespace vell_audio
