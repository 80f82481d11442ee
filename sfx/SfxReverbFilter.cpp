/*
 * Mixes a decaying echo into interleaved 16-bit samples, in place. Each output sample is written
 * back to a circular delay line, so an echo is echoed again, and the wet part is scaled by a ramp
 * and by the request's reverb level.
 */
#include "sfx/SfxReverbFilter.h"

#include <algorithm>
#include <cmath>

namespace vell::audio {
namespace {

constexpr int64_t kDelayFrames = 5512;
constexpr int64_t kRampFrames = 441;

float SoftClip(float v)
{
    const float magnitude = std::fabs(v);
    if (magnitude < 0.5f)
        return v;
    return std::copysign(1.0f - std::exp(-2.0f * (magnitude - 0.5f)), v);
}

} // namespace

SfxReverbFilter::SfxReverbFilter(const std::shared_ptr<sfx::SfxDto>& request, QObject* parent)
    : QObject(parent), reverb_(request->reverb())
{
}

void SfxReverbFilter::apply(int16_t* samples, int64_t frames, unsigned channels)
{
    if (frames <= 0 || channels == 0)
        return;
    const size_t length = static_cast<size_t>(kDelayFrames) * channels;
    delay_.resize(length, 0);
    // Stays a multiple of the channel count because length is one: in stereo it runs 0, 2, up to
    // 11022, then 0 again, so a channel hears only its own echo.
    size_t p = 0;
    for (int64_t i = 0; i < frames; ++i) {
        float ramp = 1.0f;
        if (i < kRampFrames)
            ramp = float(i) / kRampFrames;
        else if (i > frames - kRampFrames)
            ramp = float(frames - i) / kRampFrames;
        for (unsigned k = 0; k < channels; ++k) {
            int16_t& sample = samples[i * channels + k];
            const float x = sample / 32767.0f;
            const float y = delay_[(p + k) % length] / 32767.0f;
            const float w = SoftClip(0.5f * y);
            // Clamped before the conversion: a sum beyond full scale must not wrap
            // round to the opposite sign.
            const float out = std::clamp((w * ramp * reverb_ + x) * 32767.0f, -32768.0f, 32767.0f);
            sample = static_cast<int16_t>(out);
            // Storing the output, not the input, makes the feedback. At reverb 1 and full ramp a
            // lone sample of 10000 returns as about 5000, then about 2500.
            delay_[(p + k) % length] = sample;
        }
        p = (p + channels) % length;
    }
}

} // namespace vell::audio
