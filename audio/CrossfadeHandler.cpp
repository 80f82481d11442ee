/*
 * Keeps the sound to fade out and the sound to fade in, and mixes them either buffer to buffer or,
 * while a read is being filled, from the fade-out buffer into the source. A fade longer than the
 * read is carried over: its length and next frame are kept in the shared FadeState, and the
 * fade-out buffer has to stay unchanged until the fade ends. The frame size has to be that of
 * AudioFrame, since the buffers are cast to it.
 */
#include "CrossfadeHandler.h"

#include "Crossfade.h"

#include <algorithm>

namespace vell_audio {
namespace {

// The standard fade, 10 ms at 44.1 kHz.
constexpr uint32_t kFadeFrames = 441;

AudioFrame* Frames(uint8_t* data)
{
    return reinterpret_cast<AudioFrame*>(data);
}

AudioFrame* Frames(void* data)
{
    return static_cast<AudioFrame*>(data);
}

} // namespace

CrossfadeHandler::CrossfadeHandler(FadeState& fadeState) : fadeState_(fadeState) {}

void CrossfadeHandler::SetBytesPerFrame(uint8_t bytesPerFrame)
{
    for (DspBuffer* buffer : {&fadeOutBuffer_, &fadeInBuffer_}) {
        // The frame size comes first, as the reservation turns frames into bytes with it.
        buffer->SetBytesPerFrame(bytesPerFrame);
        buffer->ClearAndReserve(kFadeFrames);
    }
}

void CrossfadeHandler::SetFadeOutBufferToDefaultSize()
{
    fadeOutBuffer_.ClearAndReserve(4);
}

void CrossfadeHandler::FillFadeOutBufferWithZeros()
{
    // The count is set before the zeroing, which stops at the frame count.
    fadeOutBuffer_.SetFrameCountAndReserve(
        static_cast<uint32_t>(fadeState_.get().GetFadeOutSampleCount().GetScaled()));
    fadeOutBuffer_.ZeroFrom(0);
}

void CrossfadeHandler::FillFadeInBufferWithZeros()
{
    fadeInBuffer_.SetFrameCountAndReserve(static_cast<uint32_t>(fadeState_.get().GetFadeInSampleCount().GetScaled()));
    fadeInBuffer_.ZeroFrom(0);
}

void CrossfadeHandler::DoCrossfade(uint8_t* dst, int64_t count)
{
    vell_audio::DoCrossfade(Frames(fadeOutBuffer_.GetBuffer(0)), Frames(fadeInBuffer_.GetBuffer(0)), Frames(dst),
                            count);
}

int64_t CrossfadeHandler::DoCrossfadeToBuffer(int64_t* remaining, int64_t* position, int64_t fadeLength, void* dst,
                                              DspBufferInterface& source)
{
    FadeState& state = fadeState_.get();
    const int64_t available = *remaining;
    const AudioFrame* from = Frames(source.GetBufferAt(static_cast<uint32_t>(*position)));
    int64_t done = 0;
    // Goes on with the fade of an earlier read, whose stored length counts here and not
    // fadeLength. If a read of 100 frames began a fade of 441, a read of 400 covers 100 to 441 and
    // has 59 frames left.
    if (state.GetShouldDoPartialCrossfade()) {
        const int64_t total = state.GetTotalFadeSampleCount();
        const int64_t start = state.GetPartialFadeSampleIndex();
        const bool continues = available < total - start;
        const int64_t end = continues ? start + available : total;
        // The fade-out buffer is indexed from the start of the whole fade, while *position has
        // already moved past the frames used.
        const AudioFrame* fadeOut = Frames(fadeOutBuffer_.GetBufferAt(static_cast<uint32_t>(start)));
        DoPartialCrossfade(fadeOut, from, Frames(dst), total, start, end);
        if (continues)
            state.SetPartialFadeSampleIndex(end);
        else
            state.SetShouldDoPartialCrossfade(false);
        done = end - start;
    } else if (available < fadeLength) {
        // The read ends inside the crossfade: the next reads go on with it.
        state.SetTotalFadeSampleCount(fadeLength);
        DoPartialCrossfade(Frames(fadeOutBuffer_.GetBuffer(0)), from, Frames(dst), fadeLength, 0, available);
        state.SetShouldDoPartialCrossfade(true);
        state.SetPartialFadeSampleIndex(available);
        done = available;
    } else {
        vell_audio::DoCrossfade(Frames(fadeOutBuffer_.GetBuffer(0)), from, Frames(dst), fadeLength);
        done = fadeLength;
    }
    *position += done;
    *remaining = available - done;
    return done;
}

} // namespace vell_audio
