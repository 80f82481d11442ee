/*
 * Pans interleaved 16-bit samples in place, with a pan value read once from the request.
 */
#include "sfx/SfxPanFilter.h"

#include <algorithm>

namespace vell::audio {

SfxPanFilter::SfxPanFilter(const std::shared_ptr<sfx::SfxDto>& request, QObject* parent)
    : QObject(parent), pan_(request->pan())
{
}

void SfxPanFilter::apply(int16_t* samples, int64_t frames, unsigned channels)
{
    for (int64_t i = 0; i < frames; ++i) {
        for (unsigned k = 0; k < channels; ++k) {
            int16_t& sample = samples[i * channels + k];
            // Channel 0 gets 1 - pan, the others pan: at 0.25, samples of 1000 become 750 and 250.
            const float gain = k == 0 ? 1.0f - pan_ : pan_;
            sample = static_cast<int16_t>(std::clamp(sample * gain, -32768.0f, 32767.0f));
        }
    }
}

} // namespace vell::audio
