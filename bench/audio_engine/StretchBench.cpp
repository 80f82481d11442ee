/*
 * Times the DSP path against the rubberband tool on the same music, tempo and pitch, and prints
 * the ratio of their best times. Stretch feeds the handler block by block from memory, while the
 * tool reads and writes files in folder. The runs alternate, and the frame count of the last
 * in-memory run is checked before a ratio is printed.
 */
#include "StretchBench.h"

#include "MusicLike.h"

#include "DspBuffer.h"
#include "DspHandler.h"
#include "FormatOutput.h"

#include "vell_audio/AudioSampleOutputInterface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace audio_bench {
namespace {

constexpr uint32_t kSeconds = 30;
constexpr int kRuns = 3;
constexpr double kTempoScale = 1.25;
constexpr int kHalfSteps = 2;
constexpr int64_t kReadFrames = 1024;

// Stretches the whole input in reads of kReadFrames output frames, as the
// filter does; returns the output frames.
int64_t Stretch(const std::vector<int16_t>& input)
{
    // Declared before the handler, which holds its address, so that it is destroyed after it.
    FormatOutput format(kRate);
    vell_audio::DspHandler handler;
    handler.SetOutput(&format);
    vell_audio::SampleCountBase<> count(0, kTempoScale);
    count.SetScaled(kReadFrames);
    vell_audio::DspBuffer in("in");
    vell_audio::DspBuffer out("out");
    out.SetFrameCountAndReserve(kReadFrames);
    const auto frames = static_cast<int64_t>(input.size() / 2);
    int64_t produced = 0;
    for (int64_t position = 0; position < frames;) {
        // The input needed for one read depends on tempo and pitch, so the handler is asked anew
        // each time.
        const int64_t need = handler.GetRequiredInputSampleCount(count, kHalfSteps);
        uint8_t* data = in.SetFrameCountAndReserve(static_cast<uint32_t>(need));
        // Near the end fewer frames remain than needed; the rest of the block is zeroed so that no
        // samples from the previous read are stretched again. A stereo frame is two samples, or 4
        // bytes.
        const int64_t available = std::clamp<int64_t>(frames - position, 0, need);
        std::memcpy(data, input.data() + position * 2, static_cast<size_t>(available) * 4);
        in.ZeroFrom(static_cast<uint32_t>(available));
        produced += handler.GetProcessedSamples(kTempoScale, kHalfSteps, need, count, in, out);
        position += need;
    }
    return produced;
}

} // namespace

bool RunStretchBench(const std::string& folder)
{
    const std::string wav = folder + "/stretch.wav";
    const std::string stretched = folder + "/stretched.wav";
    const std::vector<int16_t> music = MusicLike(kSeconds);
    WriteWav(wav, music);
    const std::string command = "rubberband -R -3 --centre-focus -T" + std::to_string(kTempoScale) + " -p" +
                                std::to_string(kHalfSteps) + " -q " + wav + " " + stretched + " > /dev/null";
    int64_t produced = 0;
    bool referenceRan = true;
    // Larger than any real run time, so the first run replaces it.
    double ours = 1e30;
    double reference = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        ours = std::min(ours, Seconds([&] { produced = Stretch(music); }));
        reference = std::min(reference, Seconds([&] { referenceRan = referenceRan && Run(command); }));
    }
    // All but the latency at the end, which stays in the DSP.
    if (produced < static_cast<int64_t>(kSeconds * kRate / kTempoScale * 0.95)) {
        // The full length would be 30 * 44100 / 1.25 = 1,058,400 frames; fewer than 95% of that,
        // 1,005,480, fails.
        std::fprintf(stderr, "audio_engine: stretched to %lld frames only\n", static_cast<long long>(produced));
        return false;
    }
    if (!referenceRan)
        return false;
    std::printf("stretch_vs_rubberband_cli: %.3f\n", ours / reference);
    return true;
}

} // namespace audio_bench
