/*
 * Makes repeatable stereo test signals, feeds them through a DspHandler in fixed-size reads and
 * measures the pitch of a signal. The samples are interleaved, so frame i has its left value at
 * index 2i and its right value at 2i + 1, and the stretching loop and the frequency measurement
 * both rely on that layout. No state is kept between calls.
 */
#include "Stretching.h"

#include "DspBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

std::vector<int16_t> MusicLike(uint32_t frames, uint32_t rate)
{
    const double roots[] = {220.0, 246.9, 261.6, 293.7, 329.6, 349.2, 392.0};
    uint32_t seed = 12345;
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(frames) * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        // At 44100 Hz the integer division moves to the next root every 22050 frames, and frame
        // 154350 wraps back to the first.
        const double root = roots[(i / (rate / 2)) % 7];
        double left = 0;
        double right = 0;
        for (const double ratio : {1.0, 1.25, 1.5, 2.0}) {
            left += std::sin(2 * M_PI * root * ratio * t);
            right += std::sin(2 * M_PI * root * ratio * t + ratio);
        }
        // The fixed seed and wrapping unsigned arithmetic give the same noise on every run.
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<int16_t>(seed >> 16) / 32768.0 * 0.05;
        // The mean of four sines stays within 1, so tone and noise together peak at 0.65 of full
        // scale and the narrowing cast cannot overflow.
        samples.push_back(static_cast<int16_t>(std::lround((left / 4 * 0.6 + noise) * 32767)));
        samples.push_back(static_cast<int16_t>(std::lround((right / 4 * 0.6 + noise) * 32767)));
    }
    return samples;
}

std::vector<int16_t> ToneBurst(uint32_t frames, uint32_t rate, double hz, uint32_t start, uint32_t end)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2, 0);
    for (uint32_t i = start; i < std::min(end, frames); ++i) {
        // The phase counts from start, so the burst begins at a zero sample wherever it is placed.
        const auto value = static_cast<int16_t>(std::lround(16000 * std::sin(2 * M_PI * hz * (i - start) / rate)));
        samples[i * 2] = value;
        samples[i * 2 + 1] = value;
    }
    return samples;
}

std::vector<int16_t> StretchThroughHandler(vell_audio::DspHandler& handler, const std::vector<int16_t>& input,
                                           double tempoScale, int halfSteps, int64_t readFrames)
{
    vell_audio::SampleCountBase<> count(0, tempoScale);
    count.SetScaled(readFrames);
    vell_audio::DspBuffer in("in");
    vell_audio::DspBuffer out("out");
    std::vector<int16_t> output;
    const auto inputFrames = static_cast<int64_t>(input.size() / 2);
    for (int64_t position = 0; position < inputFrames;) {
        const int64_t need = handler.GetRequiredInputSampleCount(count, halfSteps);
        auto* data = reinterpret_cast<int16_t*>(in.SetFrameCountAndReserve(static_cast<uint32_t>(need)));
        // With 1000 frames left and 1500 needed, 1000 are copied, at 4 bytes per stereo frame, and
        // the rest of the buffer is silenced.
        const int64_t available = std::clamp<int64_t>(inputFrames - position, 0, need);
        std::memcpy(data, input.data() + position * 2, static_cast<size_t>(available) * 4);
        in.ZeroFrom(static_cast<uint32_t>(available));
        auto* produced = reinterpret_cast<int16_t*>(out.SetFrameCountAndReserve(static_cast<uint32_t>(readFrames)));
        const int64_t frames = handler.GetProcessedSamples(tempoScale, halfSteps, need, count, in, out);
        output.insert(output.end(), produced, produced + frames * 2);
        // Advances by the whole request, padding included, so the last read may carry position
        // past the input's end.
        position += need;
    }
    return output;
}

double MeasuredFrequency(const std::vector<int16_t>& samples, size_t first, size_t frames, uint32_t rate)
{
    int crossings = 0;
    // Starts one frame after first because each test looks back one frame; the even indices read
    // the left channel only.
    for (size_t i = first + 1; i < first + frames; ++i)
        if (samples[(i - 1) * 2] < 0 && samples[i * 2] >= 0)
            ++crossings;
    // For example, 100 crossings in 11025 frames at 44100 Hz give 400 Hz.
    return crossings * static_cast<double>(rate) / static_cast<double>(frames);
}
